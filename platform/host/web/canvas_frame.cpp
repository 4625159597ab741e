/*
 * Keeps a canvas-ready copy of the screen: changed boxes are converted as they are taken in and
 * noted, then handed out once for the caller to copy from the picture.
 */
#include "platform/host/web/canvas_frame.h"

namespace platform::web {

CanvasFrame::CanvasFrame(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * static_cast<size_t>(height), 0xFF000000u) {}

void CanvasFrame::take(const gdi::Surface& screen, const std::vector<gdi::Box>& boxes) {
    const gdi::Box whole{0, 0, std::min(width_, screen.width()), std::min(height_, screen.height())};
    for (const gdi::Box& b : boxes) {
        // Clipped to the smaller of frame and screen, so neither row is read or written past its
        // end.
        const gdi::Box c = gdi::Intersect(b, whole);
        if (c.empty()) continue;
        for (int y = c.top; y < c.bottom; ++y) {
            const gdi::Pixel* from = screen.row(y) + c.left;
            uint32_t* to = pixels_.data() + static_cast<size_t>(y) * width_ + c.left;
            // 0x00RRGGBB to the bytes R, G, B, 255 of a little-endian word.
            for (int x = 0; x < c.width(); ++x) to[x] = 0xFF000000u | gdi::ColorrefFromPixel(from[x]);
        }
        changed_.add(c);
    }
}

// Clearing after reading means a box is handed over once.
std::vector<gdi::Box> CanvasFrame::takeChanged() {
    std::vector<gdi::Box> boxes = changed_.boxes(gdi::Box{0, 0, width_, height_});
    changed_.clear();
    return boxes;
}

}  // namespace platform::web
