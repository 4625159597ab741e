#include "platform/host/present_boxes.h"

#include <algorithm>

namespace platform {

std::vector<gdi::Box> BoxesToPresent(const gdi::Surface& screen, int windowWidth, int windowHeight,
                                     const std::vector<gdi::Box>& changed, bool first) {
    const gdi::Box whole{0, 0, std::min(windowWidth, screen.width()), std::min(windowHeight, screen.height())};
    if (first) return whole.empty() ? std::vector<gdi::Box>{} : std::vector<gdi::Box>{whole};
    std::vector<gdi::Box> boxes;
    for (const gdi::Box& b : changed)
        if (const gdi::Box inside = gdi::Intersect(b, whole); !inside.empty()) boxes.push_back(inside);
    return boxes;
}

}  // namespace platform
