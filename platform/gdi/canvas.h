// What the shape and transfer code draws on: a surface seen through a clip
// rectangle, noting the bounds of everything it changes.
#pragma once

#include <algorithm>
#include <cassert>

#include "platform/gdi/surface.h"

namespace platform::gdi {

// A rectangle in device pixels; right and bottom are exclusive.
struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool empty() const { return right <= left || bottom <= top; }
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    friend bool operator==(const Box&, const Box&) = default;
};

inline Box Intersect(const Box& a, const Box& b) {
    Box r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
    if (r.empty()) return Box{};
    return r;
}

inline Box Union(const Box& a, const Box& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return Box{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
               std::max(a.bottom, b.bottom)};
}

struct Point32 {
    int x = 0;
    int y = 0;
};

// The background colour of every device context, which fills the gaps of
// styled pens and hatched brushes: always opaque white, as the platform
// offers no call that changes it.
inline constexpr Pixel kBackground = 0xFFFFFF;

// The widest pen honoured; wider ones are drawn this wide.
inline constexpr int kMaxPenWidth = 1 << 16;

// Pen and brush as the raster sees them: style, width and colour as pixel.
struct RasterPen {
    int style = 0;  // PS_*
    int width = 1;  // in device pixels; 0 means 1
    Pixel color = 0;
};

// The width a pen draws with: a negative width counts as its size, and any
// is held to kMaxPenWidth. Widths 0 and 1 draw cosmetic lines.
inline int PenWidth(const RasterPen& pen) {
    if (pen.width < -kMaxPenWidth || pen.width > kMaxPenWidth) return kMaxPenWidth;
    return pen.width < 0 ? -pen.width : pen.width;
}

struct RasterBrush {
    int style = 0;  // BS_SOLID, BS_NULL or BS_HATCHED
    int hatch = 0;  // HS_* for BS_HATCHED
    Pixel color = 0xFFFFFF;
    Pixel background = kBackground;  // the gaps of a hatched brush
};

bool BrushIsHollow(const RasterBrush& brush);
// The brush's colour at a device pixel (patterns are aligned to the device origin).
Pixel BrushPixelAt(const RasterBrush& brush, int x, int y);

class Canvas {
public:
    Canvas(Surface& surface, const Box& clip)
        : surface_(surface),
          clip_(Intersect(clip, Box{0, 0, surface.width(), surface.height()})) {}

    Surface& surface() { return surface_; }
    const Box& clip() const { return clip_; }
    const Box& changed() const { return changed_; }
    void noteChanged(const Box& b) { changed_ = Union(changed_, Intersect(b, clip_)); }

    // Pixel primitives; they clip, so callers may pass anything.
    void putPixel(int x, int y, Pixel p) {
        if (!clip_.contains(x, y)) return;
        surface_.set(x, y, p);
        noteChanged(Box{x, y, x + 1, y + 1});
    }
    // Columns x0 .. x1 - 1 of row y.
    void fillSpan(int y, int x0, int x1, Pixel p) {
        if (y < clip_.top || y >= clip_.bottom) return;
        x0 = std::max(x0, clip_.left);
        x1 = std::min(x1, clip_.right);
        if (x0 >= x1) return;
        std::fill(surface_.row(y) + x0, surface_.row(y) + x1, p);
        noteChanged(Box{x0, y, x1, y + 1});
    }
    void fillSpan(int y, int x0, int x1, const RasterBrush& brush);
    void invertSpan(int y, int x0, int x1);

private:
    Surface& surface_;
    Box clip_;
    Box changed_;
};

}  // namespace platform::gdi
