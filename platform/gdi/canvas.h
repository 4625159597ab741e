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

// Pen and brush as the raster sees them: style, width and colour as pixel.
struct PenSpec {
    int style = 0;  // PS_*
    int width = 1;  // in device pixels; 0 means 1
    Pixel color = 0;
};

struct BrushSpec {
    int style = 0;  // BS_SOLID, BS_NULL or BS_HATCHED
    int hatch = 0;  // HS_* for BS_HATCHED
    Pixel color = 0xFFFFFF;
    Pixel background = 0xFFFFFF;  // the gaps of a hatched brush (opaque background)
};

bool BrushIsHollow(const BrushSpec& brush);
// The brush's colour at a device pixel (patterns are aligned to the device origin).
Pixel BrushPixelAt(const BrushSpec& brush, int x, int y);

class DirtyBoxes;

class Canvas {
public:
    // Every change is also noted in `changes`, when given, tile by tile.
    Canvas(Surface& surface, const Box& clip, DirtyBoxes* changes = nullptr)
        : surface_(surface),
          clip_(Intersect(clip, Box{0, 0, surface.width(), surface.height()})),
          changes_(changes) {}

    Surface& surface() { return surface_; }
    const Box& clip() const { return clip_; }
    // The bounds of every change.
    const Box& changed() const { return changed_; }
    void noteChanged(const Box& b) {
        const Box inside = Intersect(b, clip_);
        changed_ = Union(changed_, inside);
        if (changes_ && !inside.empty()) forward(inside);
    }
    // Columns x0 .. x1 - 1 of row y changed, already clipped (x0 < x1).
    void noteSpan(int y, int x0, int x1) {
        assert(y >= clip_.top && y < clip_.bottom && x0 >= clip_.left && x1 <= clip_.right && x0 < x1);
        if (changed_.empty()) {
            changed_ = Box{x0, y, x1, y + 1};
        } else {
            changed_.left = std::min(changed_.left, x0);
            changed_.right = std::max(changed_.right, x1);
            changed_.top = std::min(changed_.top, y);
            changed_.bottom = std::max(changed_.bottom, y + 1);
        }
        if (changes_) forwardSpan(y, x0, x1);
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
    void fillSpan(int y, int x0, int x1, const BrushSpec& brush);
    void invertSpan(int y, int x0, int x1);

private:
    void forward(const Box& b);
    void forwardSpan(int y, int x0, int x1);

    Surface& surface_;
    Box clip_;
    Box changed_;
    DirtyBoxes* changes_;
};

}  // namespace platform::gdi
