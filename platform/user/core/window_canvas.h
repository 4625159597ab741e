// Drawing by the platform itself (frames, controls) straight onto a
// window's part of its top-level surface, clipped to what can be seen of
// it, with the changed pixels noted for presenting.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/gdi/canvas.h"
#include "platform/types.h"

namespace platform {

struct Window;
class WindowCore;

namespace text {
class Font;
}

namespace user {

class WindowCanvas {
public:
    enum class Area { Client, Window };
    WindowCanvas(WindowCore& core, HWND window, Area area);
    ~WindowCanvas();
    WindowCanvas(const WindowCanvas&) = delete;
    WindowCanvas& operator=(const WindowCanvas&) = delete;

    bool ok() const { return canvas_.has_value(); }
    gdi::Canvas& canvas() { return *canvas_; }
    // The area's size in pixels.
    int width() const { return area_.width(); }
    int height() const { return area_.height(); }
    // Narrows the clip further (area coordinates).
    void clipTo(int left, int top, int right, int bottom);

    // Drawing in area coordinates (0, 0 at the area's corner).
    void fill(int left, int top, int right, int bottom, gdi::Pixel color);
    void frame(int left, int top, int right, int bottom, gdi::Pixel color, int thickness);
    void invert(int left, int top, int right, int bottom);
    // A rectangle of alternate dots, as the focus is shown.
    void dottedFrame(int left, int top, int right, int bottom, gdi::Pixel color);
    // One line of text, its cell's corner at (x, y); underlined indices
    // get the prefix underline.
    void text(text::Font& font, int x, int y, std::string_view line, gdi::Pixel color,
              const std::vector<int>& underlined = {});
    void icon(HICON icon, int x, int y);

private:
    gdi::Box toSurface(int left, int top, int right, int bottom) const;
    WindowCore& core_;
    Window* top_ = nullptr;
    HWND topHandle_ = 0;
    gdi::Box area_;
    std::optional<gdi::Canvas> canvas_;
};

}  // namespace user
}  // namespace platform
