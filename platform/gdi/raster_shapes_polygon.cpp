// Polygon: the inside by the alternate rule, then the closed outline with
// the pen as a polyline back to the first point.
#include <cstdint>
#include <vector>

#include "platform/gdi/edge_walk.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/raster_shapes.h"

namespace platform::gdi {

namespace {

// The inside by the scanline rule.
void FillAlternate(Canvas& canvas, const RasterBrush& brush, const Point32* points, int count) {
    std::vector<EdgeWalk> edges;
    edges.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const Point32& a = points[i];
        const Point32& b = points[(i + 1) % count];
        if (a.y != b.y) edges.emplace_back(a.x, a.y, b.x, b.y);
    }
    std::vector<int64_t> crossings(edges.size());
    shapes::SpanPainter painter(canvas, brush);
    FillBetweenEdges(painter, std::span(edges), std::span(crossings));
}

}  // namespace

void DrawPolygon(Canvas& canvas, const RasterPen& pen, const RasterBrush& brush, const Point32* points, int count) {
    if (!points || count < 2) return;
    if (!BrushIsHollow(brush)) FillAlternate(canvas, brush, points, count);
    std::vector<Point32> closed(points, points + count);
    closed.push_back(points[0]);
    DrawPolyline(canvas, pen, closed.data(), static_cast<int>(closed.size()));
}

}  // namespace platform::gdi
