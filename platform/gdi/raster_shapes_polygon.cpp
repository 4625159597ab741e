// Polygon: the inside by the alternate rule, then the closed outline with
// the pen as a polyline back to the first point.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/gdi/raster.h"
#include "platform/gdi/raster_shapes.h"
#include "platform/kernel/int_math.h"

namespace platform::gdi {

namespace {

// An edge that rows [top, bottom) cross, at x = ceil of the exact crossing.
struct Edge {
    int64_t x0, y0, x1, y1;  // y0 < y1
    int64_t crossing(int64_t y) const {
        const int64_t d = y1 - y0;
        return CeilDiv(static_cast<__int128>(x0) * d + static_cast<__int128>(y - y0) * (x1 - x0), d);
    }
};

// Rows through pixel centres; each edge counts on rows [top, bottom); on a
// row the crossings pair up in order and each pair fills the pixels from the
// first crossing up to, not including, the second.
void FillAlternate(Canvas& canvas, const RasterBrush& brush, const Point32* points, int count) {
    std::vector<Edge> edges;
    edges.reserve(static_cast<size_t>(count));
    int64_t top = INT64_MAX, bottom = INT64_MIN;
    for (int i = 0; i < count; ++i) {
        const Point32& a = points[i];
        const Point32& b = points[(i + 1) % count];
        if (a.y == b.y) continue;
        Edge e = a.y < b.y ? Edge{a.x, a.y, b.x, b.y} : Edge{b.x, b.y, a.x, a.y};
        top = std::min(top, e.y0);
        bottom = std::max(bottom, e.y1);
        edges.push_back(e);
    }
    shapes::SpanPainter painter(canvas, brush);
    const Box& clip = painter.clip();
    top = std::max<int64_t>(top, clip.top);
    bottom = std::min<int64_t>(bottom, clip.bottom);
    std::vector<int64_t> xs;
    for (int64_t y = top; y < bottom; ++y) {
        xs.clear();
        for (const Edge& e : edges) {
            if (y >= e.y0 && y < e.y1) xs.push_back(e.crossing(y));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) painter.fill(static_cast<int>(y), xs[i], xs[i + 1]);
    }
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
