#include "platform/gdi/wide_pen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "platform/gdi/edge_walk.h"
#include "platform/gdi/raster_shapes.h"

namespace platform::gdi {

namespace {

// Largest t >= 0 with t * t <= n (n >= 0).
int64_t IntSqrt(int64_t n) {
    auto t = static_cast<int64_t>(std::sqrt(static_cast<double>(n)));
    while (t > 0 && t * t > n) --t;
    while ((t + 1) * (t + 1) <= n) ++t;
    return t;
}

// One side of the body: |c| * width / (2 * sqrt(length2)) as an integer
// offset with the sign of c. The plus side takes floor + 1 (a whole pixel
// further out even when exact), the minus side rounds halves away from zero.
int64_t SideComponent(int width, int64_t c, __int128 length2, bool plusSide) {
    if (c == 0) return 0;
    const int64_t magnitude = std::llabs(c);
    const __int128 numerator = static_cast<__int128>(width) * width * magnitude * magnitude;  // |v|^2 * 4 * length2
    const __int128 denominator = 4 * length2;
    // A first guess in double (the loops below make it exact; long double
    // is no better a guess and is emulated in software where it is wider).
    auto k = static_cast<int64_t>(std::floor(static_cast<double>(width) * static_cast<double>(magnitude) /
                                             (2.0 * std::sqrt(static_cast<double>(length2)))));
    while (k > 0 && denominator * k * k > numerator) --k;
    while (denominator * (k + 1) * (k + 1) <= numerator) ++k;
    int64_t m;
    if (plusSide) {
        m = k + 1;
    } else {
        const __int128 half = static_cast<__int128>(2 * k + 1) * (2 * k + 1) * length2;
        m = numerator >= half ? k + 1 : k;
    }
    return c > 0 ? m : -m;
}

// Fills the quadrilateral by the scanline rule, band by band: between two
// rows where an edge starts or ends the same edges cross every row, so a
// band of a convex outline walks its two edges without asking the others.
void FillQuad(shapes::SpanPainter& painter, const std::array<int64_t, 8>& xy) {
    std::array<EdgeWalk, 4> edges;
    size_t n = 0;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        if (xy[2 * i + 1] == xy[2 * j + 1]) continue;
        edges[n++] = EdgeWalk(xy[2 * i], xy[2 * i + 1], xy[2 * j], xy[2 * j + 1]);
    }
    std::array<int64_t, 8> ends;
    size_t m = 0;
    for (size_t i = 0; i < n; ++i) ends[m++] = edges[i].top(), ends[m++] = edges[i].bottom();
    SortCrossings(ends.data(), m);
    const Box& clip = painter.clip();
    for (size_t b = 0; b + 1 < m; ++b) {
        const int64_t from = std::max<int64_t>(ends[b], clip.top);
        const int64_t to = std::min<int64_t>(ends[b + 1], clip.bottom);
        if (from >= to) continue;
        std::array<EdgeWalk*, 4> band;
        size_t k = 0;
        for (size_t i = 0; i < n; ++i)
            if (edges[i].crosses(from)) band[k++] = &edges[i];
        if (k == 2) {  // the usual case: a convex outline crosses a row twice
            EdgeWalk& e0 = *band[0];
            EdgeWalk& e1 = *band[1];
            for (int64_t y = from; y < to; ++y) {
                const int64_t c0 = e0.crossingAt(y), c1 = e1.crossingAt(y);
                painter.fill(static_cast<int>(y), std::min(c0, c1), std::max(c0, c1));
            }
            continue;
        }
        std::array<int64_t, 4> crossings;
        for (int64_t y = from; y < to; ++y) {
            for (size_t i = 0; i < k; ++i) crossings[i] = band[i]->crossingAt(y);
            SortCrossings(crossings.data(), k);
            for (size_t i = 0; i + 1 < k; i += 2) painter.fill(static_cast<int>(y), crossings[i], crossings[i + 1]);
        }
    }
}

}  // namespace

RoundPen::RoundPen(int width) : width_(std::clamp(width, 2, kMaxPenWidth)) {
    const int w = width_;
    dotRows_.resize(static_cast<size_t>(w));
    const int left = -(w / 2);
    if (w == 2) {
        dotRows_.assign(2, Span{-1, 1});
        return;
    }
    // In doubled coordinates about the box's centre (pixel centres at U, V
    // with the parity of w - 1, radius R = w - 1), a pixel belongs to the disc
    // when min(U^2 + (V-1)^2, (U-1)^2 + V^2) < R^2, |U| and |V| taken: the
    // rows and columns the midpoint circle of radius (w - 1) / 2 encloses.
    const int64_t radius = w - 1;
    const int64_t r2 = radius * radius;
    for (int i = 0; i < w; ++i) {
        const int64_t v = std::llabs(2 * i - radius);
        int64_t best = -1;
        const int64_t s1 = r2 - (v - 1) * (v - 1);  // U^2 < s1
        if (s1 > 0) best = std::max(best, IntSqrt(s1 - 1));
        const int64_t s2 = r2 - v * v;  // (U-1)^2 < s2
        if (s2 > 0) best = std::max(best, IntSqrt(s2 - 1) + 1);
        best = std::min(best, radius);
        if (best >= 0 && ((best - radius) & 1)) --best;  // keep the parity of pixel centres
        if (best < 0) {
            dotRows_[static_cast<size_t>(i)] = Span{0, 0};
            continue;
        }
        // Columns j with |2j - radius| <= best.
        const int first = static_cast<int>((radius - best) / 2);
        const int last = static_cast<int>((radius + best) / 2);
        dotRows_[static_cast<size_t>(i)] = Span{left + first, left + last + 1};
    }
}

void RoundPen::stampDot(Canvas& canvas, Point32 centre, Pixel color) const {
    shapes::SpanPainter painter(canvas, color);
    dot(painter, centre);
}

void RoundPen::dot(shapes::SpanPainter& painter, Point32 centre) const {
    const Box& clip = painter.clip();
    const int64_t top = static_cast<int64_t>(centre.y) + dotTop();
    const int64_t left = static_cast<int64_t>(centre.x) + dotTop();
    if (top >= clip.bottom || top + width_ <= clip.top || left >= clip.right || left + width_ <= clip.left) return;
    const int64_t first = std::max<int64_t>(0, clip.top - top);
    const int64_t last = std::min<int64_t>(width_, clip.bottom - top);
    for (int64_t i = first; i < last; ++i) {
        const Span& s = dotRows_[static_cast<size_t>(i)];
        painter.fill(static_cast<int>(top + i), centre.x + static_cast<int64_t>(s.left),
                     centre.x + static_cast<int64_t>(s.right));
    }
}

RoundPen::Offsets RoundPen::BodyOffsets(int width, int64_t dx, int64_t dy) {
    // The perpendicular (dy, -dx), turned so that its x is positive.
    int64_t px = dy, py = -dx;
    if (px < 0) px = -px, py = -py;
    const __int128 length2 = static_cast<__int128>(dx) * dx + static_cast<__int128>(dy) * dy;
    return Offsets{SideComponent(width, px, length2, true), SideComponent(width, py, length2, true),
                   SideComponent(width, -px, length2, false), SideComponent(width, -py, length2, false)};
}

void RoundPen::fillSegmentBody(Canvas& canvas, Point32 a, Point32 b, Pixel color) const {
    shapes::SpanPainter painter(canvas, color);
    body(painter, a, b);
}

void RoundPen::body(shapes::SpanPainter& painter, Point32 a, Point32 b) const {
    if (a.x == b.x && a.y == b.y) return;
    const Box& clip = painter.clip();
    const int half = width_ / 2;
    if (a.y == b.y) {  // horizontal: a band of whole rows
        const int64_t top = static_cast<int64_t>(a.y) - half;
        const int64_t first = std::max<int64_t>(top, clip.top);
        const int64_t last = std::min<int64_t>(top + width_, clip.bottom);
        for (int64_t y = first; y < last; ++y)
            painter.fill(static_cast<int>(y), std::min(a.x, b.x), static_cast<int64_t>(std::max(a.x, b.x)) + 1);
        return;
    }
    if (a.x == b.x) {  // vertical: a band of whole columns
        const int64_t left = static_cast<int64_t>(a.x) - half;
        const int64_t first = std::max<int64_t>(std::min(a.y, b.y), clip.top);
        const int64_t last = std::min<int64_t>(static_cast<int64_t>(std::max(a.y, b.y)) + 1, clip.bottom);
        for (int64_t y = first; y < last; ++y) painter.fill(static_cast<int>(y), left, left + width_);
        return;
    }
    const int64_t dx = static_cast<int64_t>(b.x) - a.x, dy = static_cast<int64_t>(b.y) - a.y;
    const Offsets o = BodyOffsets(width_, dx, dy);
    const std::array<int64_t, 8> quad{a.x + o.plusX,  a.y + o.plusY,  b.x + o.plusX,  b.y + o.plusY,
                                      b.x + o.minusX, b.y + o.minusY, a.x + o.minusX, a.y + o.minusY};
    FillQuad(painter, quad);
}

void RoundPen::stroke(Canvas& canvas, const Point32* points, int count, Pixel color) const {
    if (count < 2) return;
    shapes::SpanPainter painter(canvas, color);
    for (int i = 0; i + 1 < count; ++i) body(painter, points[i], points[i + 1]);
    for (int i = 0; i < count; ++i) dot(painter, points[i]);
}

}  // namespace platform::gdi
