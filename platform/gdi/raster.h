// The shapes and transfers of the raster, in device pixels, on a canvas.
// The device context layer maps coordinates and picks pen and brush; these
// functions decide which pixels change, exactly as the reference GDI does.
#pragma once

#include "platform/gdi/canvas.h"

namespace platform::gdi {

// Lines through the points in order, with the pen (cosmetic 1-pixel lines,
// or wide solid pens with round ends and joins). Returns nothing drawn for
// fewer than 2 points.
void DrawPolyline(Canvas& canvas, const RasterPen& pen, const Point32* points, int count);

// Closed outline and its inside (alternate fill), as Polygon.
void DrawPolygon(Canvas& canvas, const RasterPen& pen, const RasterBrush& brush, const Point32* points, int count);

// Rectangle and Ellipse as the API gives them: the box left, top, right,
// bottom in device pixels, not normalised (the function orders the edges).
void DrawRectangle(Canvas& canvas, const RasterPen& pen, const RasterBrush& brush, Box box);
void DrawEllipse(Canvas& canvas, const RasterPen& pen, const RasterBrush& brush, Box box);

// FillRect: the box (not normalised) filled with the brush; InvertRect likewise.
void FillBox(Canvas& canvas, const RasterBrush& brush, Box box);
void InvertBox(Canvas& canvas, Box box);

// Ternary raster operation on three pixels: the operation's index byte,
// destination, source and pattern.
Pixel ApplyRop3(uint8_t rop, Pixel dest, Pixel source, Pixel pattern);

// BitBlt and StretchBlt with source and destination on the same canvas: the
// source is read as it stood before the transfer. Extents as the API gives
// them (zero or negative included). The pattern is the selected brush.
void BlitWithin(Canvas& canvas, int x, int y, int width, int height, int sx, int sy, DWORD rop,
                const RasterBrush& pattern);
void StretchBlitWithin(Canvas& canvas, int x, int y, int width, int height, int sx, int sy, int swidth, int sheight,
                       DWORD rop, int stretchMode, const RasterBrush& pattern);

}  // namespace platform::gdi
