// Brushes as pixels, and the brush and invert spans of the canvas.
#include <algorithm>

#include "platform/gdi.h"
#include "platform/gdi/canvas.h"

namespace platform::gdi {

namespace {

// Whether a hatch has its line at this pixel. The 8 x 8 patterns are aligned
// to the device origin: horizontal lines on rows 3 mod 8, vertical lines on
// columns 4 mod 8, forward diagonals where x - y is 0 mod 8 and backward
// diagonals where x + y is 7 mod 8.
bool HatchLineAt(int hatch, int x, int y) {
    const int cx = x & 7;
    const int cy = y & 7;
    const bool horizontal = cy == 3;
    const bool vertical = cx == 4;
    const bool forward = ((cx - cy) & 7) == 0;
    const bool backward = ((cx + cy) & 7) == 7;
    switch (hatch) {
    case HS_HORIZONTAL:
        return horizontal;
    case HS_VERTICAL:
        return vertical;
    case HS_FDIAGONAL:
        return forward;
    case HS_BDIAGONAL:
        return backward;
    case HS_CROSS:
        return horizontal || vertical;
    case HS_DIAGCROSS:
        return forward || backward;
    default:
        return false;
    }
}

bool IsHatch(int hatch) { return hatch >= HS_HORIZONTAL && hatch <= HS_DIAGCROSS; }

constexpr Pixel kInvertMask = 0x00FFFFFF;

}  // namespace

// Only solid and hatched brushes paint; the reference makes no brush of the
// other styles without a pattern.
bool BrushIsHollow(const RasterBrush& brush) { return brush.style != BS_SOLID && brush.style != BS_HATCHED; }

Pixel BrushPixelAt(const RasterBrush& brush, int x, int y) {
    // Hatch numbers past the six patterns give a solid brush.
    if (brush.style == BS_HATCHED && IsHatch(brush.hatch))
        return HatchLineAt(brush.hatch, x, y) ? brush.color : brush.background;
    return brush.color;
}

void Canvas::fillSpan(int y, int x0, int x1, const RasterBrush& brush) {
    if (BrushIsHollow(brush)) return;
    if (brush.style != BS_HATCHED || !IsHatch(brush.hatch)) {
        fillSpan(y, x0, x1, brush.color);
        return;
    }
    if (y < clip_.top || y >= clip_.bottom) return;
    x0 = std::max(x0, clip_.left);
    x1 = std::min(x1, clip_.right);
    if (x0 >= x1) return;
    Pixel pattern[8];
    for (int i = 0; i < 8; ++i) pattern[(x0 + i) & 7] = BrushPixelAt(brush, x0 + i, y);
    Pixel* row = surface_.row(y);
    for (int x = x0; x < x1; ++x) row[x] = pattern[x & 7];
    noteSpan(y, x0, x1);
}

void Canvas::invertSpan(int y, int x0, int x1) {
    if (y < clip_.top || y >= clip_.bottom) return;
    x0 = std::max(x0, clip_.left);
    x1 = std::min(x1, clip_.right);
    if (x0 >= x1) return;
    Pixel* row = surface_.row(y);
    for (int x = x0; x < x1; ++x) row[x] ^= kInvertMask;
    noteSpan(y, x0, x1);
}

}  // namespace platform::gdi
