// Pictures the end-to-end tests show and expect.
#pragma once

#include <utility>

#include "platform/gdi/canvas.h"
#include "platform/gdi/surface.h"

namespace e2e {

// Every pixel different from its neighbours, so an offset or a lost row shows.
inline platform::gdi::Surface TestPattern(int width, int height) {
    platform::gdi::Surface s(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            s.set(x, y, static_cast<uint32_t>((x * 7 & 0xFF) << 16 | (y * 5 & 0xFF) << 8 | ((x ^ y) & 0xFF)));
    return s;
}

// Paints two boxes on the screen: the first to be presented, the second
// changed but not reported.
inline std::pair<platform::gdi::Box, platform::gdi::Box> PartialChange(platform::gdi::Surface& screen) {
    const platform::gdi::Box shown{100, 120, 300, 220};
    const platform::gdi::Box hidden{400, 300, 500, 380};
    for (const auto& [box, colour] : {std::pair{shown, 0xFF00FFu}, std::pair{hidden, 0x00FF00u}})
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x) screen.set(x, y, colour);
    return {shown, hidden};
}

}  // namespace e2e
