/*
 * Draws rectangles, frames, dotted outlines and text in the coordinates of a window's client or
 * whole area, onto the surface of its top-level window. The constructor looks up the surface, the
 * area and the clip; without a surface canvas_ stays empty and the drawing calls here do nothing.
 * Shapes are moved by the area's corner and drawn through canvas_, which gathers what changed. The
 * destructor adds that to the top-level window's changed region, so the changes are noted there
 * only once the object is gone.
 */
#include "platform/user/core/window_canvas.h"

#include "platform/text/draw.h"
#include "platform/user/core/geometry.h"
#include "platform/user/core/window_calls.h"
#include "platform/user/core/window_core.h"

namespace platform::user {

WindowCanvas::WindowCanvas(WindowCore& core, HWND window, Area area) : core_(core) {
    auto place = PlaceOf(core, window);
    if (!place || !place->top->surface) return;
    top_ = place->top;
    topHandle_ = top_->handle;
    area_ = area == Area::Client ? place->client : place->window;
    canvas_.emplace(*top_->surface, area == Area::Client ? place->clientClip : place->windowClip);
}

WindowCanvas::~WindowCanvas() {
    if (!canvas_) return;
    // The top-level window may have gone while we drew (it never does, but
    // the handle is checked rather than trusted).
    if (Window* top = core_.find(topHandle_); top == top_) top->changed.add(canvas_->changed());
}

// With the area's corner at (100, 50), the box 0, 0, 10, 4 becomes 100, 50, 110, 54.
gdi::Box WindowCanvas::toSurface(int left, int top, int right, int bottom) const {
    return gdi::Box{area_.left + left, area_.top + top, area_.left + right, area_.top + bottom};
}

void WindowCanvas::clipTo(int left, int top, int right, int bottom) {
    if (!canvas_) return;
    // Cut against the clip in force, so repeated calls can only narrow it.
    gdi::Box clip = gdi::Intersect(canvas_->clip(), toSurface(left, top, right, bottom));
    // Saved first, since a new canvas replaces the old one and the changes noted so far would be
    // lost with it.
    gdi::Box changed = canvas_->changed();
    canvas_.emplace(canvas_->surface(), clip);
    canvas_->noteChanged(changed);
}

void WindowCanvas::fill(int left, int top, int right, int bottom, gdi::Pixel color) {
    if (!canvas_) return;
    gdi::Box b = toSurface(left, top, right, bottom);
    // Right and bottom are exclusive.
    for (int y = b.top; y < b.bottom; ++y) canvas_->fillSpan(y, b.left, b.right, color);
}

void WindowCanvas::frame(int left, int top, int right, int bottom, gdi::Pixel color, int thickness) {
    fill(left, top, right, top + thickness, color);
    fill(left, bottom - thickness, right, bottom, color);
    // The sides run between the top and bottom strips, so no corner is filled twice: a frame 10
    // high and 2 thick has sides on rows 2 to 7.
    fill(left, top + thickness, left + thickness, bottom - thickness, color);
    fill(right - thickness, top + thickness, right, bottom - thickness, color);
}

void WindowCanvas::invert(int left, int top, int right, int bottom) {
    if (!canvas_) return;
    // Clipped up front because the loop also reads the surface. Flipping the low 24 bits means a
    // second call with the same box and clip restores the pixels.
    gdi::Box b = gdi::Intersect(toSurface(left, top, right, bottom), canvas_->clip());
    for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x) canvas_->putPixel(x, y, canvas_->surface().at(x, y) ^ 0xFFFFFF);
}

void WindowCanvas::dottedFrame(int left, int top, int right, int bottom, gdi::Pixel color) {
    if (!canvas_) return;
    gdi::Box b = toSurface(left, top, right, bottom);
    if (b.empty()) return;
    // Every other pixel, counted along the surface so that edges line up.
    for (int x = b.left; x < b.right; ++x) {
        // A dot falls where x + y is even: on row 5 at x = 3, 5, 7. The sides use the same test,
        // so the corners agree.
        if (((x + b.top) & 1) == 0) canvas_->putPixel(x, b.top, color);
        if (((x + b.bottom - 1) & 1) == 0) canvas_->putPixel(x, b.bottom - 1, color);
    }
    for (int y = b.top; y < b.bottom; ++y) {
        if (((b.left + y) & 1) == 0) canvas_->putPixel(b.left, y, color);
        if (((b.right - 1 + y) & 1) == 0) canvas_->putPixel(b.right - 1, y, color);
    }
}

void WindowCanvas::text(text::Font& font, int x, int y, std::string_view line, gdi::Pixel color,
                        const std::vector<int>& underlined) {
    if (!canvas_) return;
    text::DrawTextLine(*canvas_, font, area_.left + x, area_.top + y, line, color, underlined);
}

}  // namespace platform::user
