// Polyline (and LineTo, a polyline of two points): cosmetic pens of width 0
// or 1 walk each segment pixel by pixel, without its last point, the dash
// pattern running on across the segments of one call; wider pens of any
// style are solid with round ends and joins.
#include <cstdlib>

#include "platform/gdi.h"
#include "platform/gdi/line_walk.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/wide_pen.h"

namespace platform::gdi {

void DrawPolyline(Canvas& canvas, const RasterPen& pen, const Point32* points, int count) {
    if (!points || count < 2) return;
    const int style = pen.style & 0x0F;
    if (style == PS_NULL) return;
    const int width = PenWidth(pen);
    if (width > 1) {
        RoundPen(width).stroke(canvas, points, count, pen.color);
        return;
    }
    const LineDashes dashes = LineDashes::ForStyle(style);
    int64_t position = 0;
    for (int i = 0; i + 1 < count; ++i)
        DrawCosmeticSegment(canvas, points[i], points[i + 1], pen.color, kBackground, dashes, position);
}

}  // namespace platform::gdi
