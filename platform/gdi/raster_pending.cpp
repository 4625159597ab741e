// Weak stand-ins for raster functions while they are being written; the real
// definitions override them. Removed once every raster function exists.
#include "platform/gdi/raster.h"

namespace platform::gdi {

__attribute__((weak)) void DrawPolyline(Canvas&, const PenSpec&, const Point32*, int) {}
__attribute__((weak)) void DrawPolygon(Canvas&, const PenSpec&, const BrushSpec&, const Point32*, int) {}
__attribute__((weak)) void DrawRectangle(Canvas&, const PenSpec&, const BrushSpec&, Box) {}
__attribute__((weak)) void DrawEllipse(Canvas&, const PenSpec&, const BrushSpec&, Box) {}
__attribute__((weak)) void FillBox(Canvas&, const BrushSpec&, Box) {}
__attribute__((weak)) void InvertBox(Canvas&, Box) {}
__attribute__((weak)) Pixel ApplyRop3(uint8_t, Pixel d, Pixel, Pixel) { return d; }
__attribute__((weak)) void BlitWithin(Canvas&, int, int, int, int, int, int, DWORD, const BrushSpec&) {}
__attribute__((weak)) void StretchBlitWithin(Canvas&, int, int, int, int, int, int, int, int, DWORD, int,
                                             const BrushSpec&) {}
__attribute__((weak)) void Canvas::fillSpan(int, int, int, const BrushSpec&) {}
__attribute__((weak)) void Canvas::invertSpan(int, int, int) {}
__attribute__((weak)) bool BrushIsHollow(const BrushSpec& brush) { return brush.style == 1; }
__attribute__((weak)) Pixel BrushPixelAt(const BrushSpec& brush, int, int) { return brush.color; }

}  // namespace platform::gdi
