// Pictures the end-to-end tests show and expect.
#pragma once

#include <utility>
#include <vector>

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

// The pixels of a picture of the screen that a comparison looks at.
struct Area {
    Area(int width, int height) : width(width), marks(static_cast<size_t>(width) * static_cast<size_t>(height)) {}
    Area(int width, int height, const std::vector<platform::gdi::Box>& boxes) : Area(width, height) {
        for (const auto& b : boxes)
            for (int y = b.top; y < b.bottom; ++y)
                for (int x = b.left; x < b.right; ++x) mark(x, y);
    }
    void mark(int x, int y) {
        marks[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = true;
    }
    bool has(int x, int y) const {
        return marks[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }

    int width;
    std::vector<bool> marks;
};

// How two pictures of the screen compare in an area.
struct Comparison {
    long compared = 0;
    long differing = 0;
    platform::gdi::Box bounds;  // of the pixels that differ
    double equalShare() const { return compared ? 1.0 - static_cast<double>(differing) / compared : 1.0; }
};

inline Comparison Compare(const platform::gdi::Surface& a, const platform::gdi::Surface& b, const Area& area) {
    Comparison c;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (!area.has(x, y)) continue;
            ++c.compared;
            if ((a.at(x, y) & 0xFFFFFF) == (b.at(x, y) & 0xFFFFFF)) continue;
            ++c.differing;
            c.bounds = platform::gdi::Union(c.bounds, platform::gdi::Box{x, y, x + 1, y + 1});
        }
    return c;
}

}  // namespace e2e
