// The picture of the page's canvas, kept in the module's memory as the
// canvas takes it (bytes red, green, blue, alpha), with the boxes changed
// since it was last handed over.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/box.h"
#include "platform/gdi/dirty_boxes.h"
#include "platform/gdi/surface.h"

namespace platform::web {

class CanvasFrame {
public:
    CanvasFrame(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    // Takes the boxes of the screen (clipped to the frame) into the picture.
    void take(const gdi::Surface& screen, const std::vector<gdi::Box>& boxes);
    // The boxes changed since the last call, in whole tiles of the frame:
    // what is to go to the canvas.
    std::vector<gdi::Box> takeChanged();
    const uint8_t* bytes() const { return reinterpret_cast<const uint8_t*>(pixels_.data()); }
    // A pixel as the canvas has it (0xAABBGGRR read as one 32-bit word).
    uint32_t at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

private:
    int width_;
    int height_;
    std::vector<uint32_t> pixels_;
    gdi::DirtyBoxes changed_;
};

}  // namespace platform::web
