// What the shape and transfer code draws on: a surface seen through a clip
// rectangle, noting the bounds of everything it changes.
#pragma once

#include <algorithm>
#include <cassert>

#include "platform/gdi/box.h"
#include "platform/gdi/dirty_boxes.h"
#include "platform/gdi/surface.h"

namespace platform::gdi {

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
    // Every change is also noted in `changes`, when given.
    Canvas(Surface& surface, const Box& clip, DirtyBoxes* changes = nullptr)
        : surface_(surface), clip_(Intersect(clip, Box{0, 0, surface.width(), surface.height()})), changes_(changes) {}
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    Surface& surface() { return surface_; }
    const Box& clip() const { return clip_; }
    // The bounds of every change, kept when no `changes` take them.
    const Box& changed() const { return changed_; }
    void noteChanged(const Box& b) {
        const Box inside = Intersect(b, clip_);
        if (changes_) changes_->add(inside);
        else changed_ = Union(changed_, inside);
    }
    // Columns x0 .. x1 - 1 of row y changed, already clipped (x0 < x1).
    void noteSpan(int y, int x0, int x1) {
        assert(y >= clip_.top && y < clip_.bottom && x0 >= clip_.left && x1 <= clip_.right && x0 < x1);
        if (changes_) changes_->addSpan(y, x0, x1);
        else Grow(changed_, y, x0, x1);
    }

    // Pixel primitives; they clip, so callers may pass anything.
    void putPixel(int x, int y, Pixel p) {
        if (!clip_.contains(x, y)) return;
        surface_.set(x, y, p);
        noteSpan(y, x, x + 1);
    }
    // Columns x0 .. x1 - 1 of row y.
    void fillSpan(int y, int x0, int x1, Pixel p) {
        if (y < clip_.top || y >= clip_.bottom) return;
        x0 = std::max(x0, clip_.left);
        x1 = std::min(x1, clip_.right);
        if (x0 >= x1) return;
        std::fill(surface_.row(y) + x0, surface_.row(y) + x1, p);
        noteSpan(y, x0, x1);
    }
    void fillSpan(int y, int x0, int x1, const RasterBrush& brush);
    // Rows y0 .. y1 - 1 of column x.
    void fillColumn(int x, int y0, int y1, Pixel p) {
        if (x < clip_.left || x >= clip_.right) return;
        y0 = std::max(y0, clip_.top);
        y1 = std::min(y1, clip_.bottom);
        if (y0 >= y1) return;
        Pixel* at = surface_.row(y0) + x;
        const ptrdiff_t stride = surface_.row(1) - surface_.row(0);
        for (int y = y0; y < y1; ++y, at += stride) *at = p;
        noteChanged(Box{x, y0, x + 1, y1});
    }
    // Rows y0 .. y1 - 1 of columns x0 and x1 (a frame's sides), in one
    // pass: the stores of the two columns wait on their lines side by side
    // rather than one column after the other, which takes half the time.
    void fillColumns(int x0, int x1, int y0, int y1, Pixel p) {
        const bool both = x0 != x1 && x0 >= clip_.left && x0 < clip_.right && x1 >= clip_.left && x1 < clip_.right;
        if (!both) {
            fillColumn(x0, y0, y1, p);
            if (x1 != x0) fillColumn(x1, y0, y1, p);
            return;
        }
        y0 = std::max(y0, clip_.top);
        y1 = std::min(y1, clip_.bottom);
        if (y0 >= y1) return;
        Pixel* at = surface_.row(y0) + x0;
        const ptrdiff_t stride = surface_.row(1) - surface_.row(0), gap = x1 - x0;
        for (int y = y0; y < y1; ++y, at += stride) at[0] = p, at[gap] = p;
        noteChanged(Box{x0, y0, x0 + 1, y1});
        noteChanged(Box{x1, y0, x1 + 1, y1});
    }
    void invertSpan(int y, int x0, int x1);

private:
    static void Grow(Box& b, int y, int x0, int x1) {
        if (b.empty()) {
            b = Box{x0, y, x1, y + 1};
            return;
        }
        b.left = std::min(b.left, x0);
        b.right = std::max(b.right, x1);
        b.top = std::min(b.top, y);
        b.bottom = std::max(b.bottom, y + 1);
    }
    Surface& surface_;
    Box clip_;
    Box changed_;
    DirtyBoxes* changes_;
};

}  // namespace platform::gdi
