#include "platform/gdi/raster_shapes.h"

#include <algorithm>
#include <cassert>
#include <limits>

#include "platform/gdi.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/wide_pen.h"

namespace platform::gdi::shapes {

Box Ordered(const Box& box) {
    return Box{std::min(box.left, box.right), std::min(box.top, box.bottom), std::max(box.left, box.right),
               std::max(box.top, box.bottom)};
}

Box HeldInRange(const Box& box) {
    auto hold = [](int v) { return std::clamp(v, -(1 << 29), 1 << 29); };
    return Box{hold(box.left), hold(box.top), hold(box.right), hold(box.bottom)};
}

Outline OutlineOf(const RasterPen& pen) {
    Outline out;
    const int style = pen.style & 0x0F;
    out.style = style;
    out.none = style == PS_NULL;
    out.width = std::max(PenWidth(pen), 1);
    out.inside = style == PS_INSIDEFRAME && out.width > 1;
    out.color = pen.color;
    return out;
}

bool Dashed(const Outline& outline) {
    return outline.width == 1 && outline.style >= PS_DASH && outline.style <= PS_DASHDOTDOT;
}

Box InsideFrame(const Box& ordered, int width) {
    return Box{ordered.left + width / 2, ordered.top + width / 2, ordered.right - (width - 1) / 2,
               ordered.bottom - (width - 1) / 2};
}

Dot PenDot(int width) {
    Dot dot;
    if (width <= 1) {
        dot.rows.push_back(DotRow{0, 1});
        return dot;
    }
    const RoundPen pen(width);
    dot.top = pen.dotTop();
    dot.rows.reserve(pen.dotRows().size());
    for (const RoundPen::Span& s : pen.dotRows()) dot.rows.push_back(DotRow{s.left, s.right});
    return dot;
}

std::vector<Offset> DiagonalStepNotch(const Dot& dot, int width, int slope) {
    // The body of the step is the band of pixels whose distance across the
    // step, v = x - slope * y, lies in [minus, plus) and whose position
    // along it, u = x + slope * y, is 0 or 1. The two sides are those the
    // wide pen's segment bodies use.
    const RoundPen::Offsets o = RoundPen::BodyOffsets(width, 1, slope);
    const int64_t minus = 2 * o.minusX;  // both components of a side are equal in size
    const int64_t plus = 2 * o.plusX;
    auto inDot = [&](int64_t cx, int64_t cy, int64_t x, int64_t y) {
        const int64_t i = y - cy - dot.top;
        if (i < 0 || i >= static_cast<int64_t>(dot.rows.size())) return false;
        const DotRow& r = dot.rows[static_cast<size_t>(i)];
        return x >= cx + r.left && x < cx + r.right;
    };
    std::vector<Offset> out;
    for (int64_t u = 0; u <= 1; ++u) {
        for (int64_t v = minus + ((minus - u) & 1); v < plus; v += 2) {
            const int64_t x = (u + v) / 2, y = slope * (u - v) / 2;
            if (!inDot(0, 0, x, y) && !inDot(1, slope, x, y))
                out.push_back(Offset{static_cast<int>(x), static_cast<int>(y)});
        }
    }
    return out;
}

namespace {

constexpr Piece kNoPiece{std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()};

bool IsEmpty(const Piece& p) { return p.lo > p.hi; }

}  // namespace

SpanPainter::SpanPainter(Canvas& canvas, Pixel color) : canvas_(canvas), clip_(canvas.clip()), color_(color) {}

SpanPainter::SpanPainter(Canvas& canvas, const RasterBrush& brush)
    : canvas_(canvas), clip_(canvas.clip()), color_(brush.color), paints_(!BrushIsHollow(brush)) {
    if (brush.style == BS_HATCHED) pattern_ = &brush;
}

void SpanPainter::fillUnion(int y, Piece* pieces, int count) {
    for (int i = 1; i < count; ++i)  // a handful of pieces: insertion sort by start
        for (int j = i; j > 0 && pieces[j - 1].lo > pieces[j].lo; --j) std::swap(pieces[j - 1], pieces[j]);
    for (int i = 0; i < count;) {
        const int64_t lo = pieces[i].lo;
        int64_t hi = pieces[i].hi;
        for (++i; i < count && pieces[i].lo <= hi + 1; ++i) hi = std::max(hi, pieces[i].hi);
        fill(y, lo, hi + 1);
    }
}

RowCover::RowCover(int top, int bottom, int pieces)
    : top_(top),
      bottom_(std::max(top, bottom)),
      pieces_(std::max(pieces, 1)),
      cells_(static_cast<size_t>(bottom_ - top_) * static_cast<size_t>(pieces_), kNoPiece) {}

void RowCover::addSeparate(int64_t y, int piece, int64_t x0, int64_t x1) {
    if (!covers(y)) return;
    Piece& p = cell(y, piece);
    if (!IsEmpty(p) && (x0 > p.hi + 1 || x1 < p.lo - 1)) {
        spilled_.push_back(Spilled{static_cast<int>(y), p});
        p = Piece{x0, x1};
        return;
    }
    p.lo = std::min(p.lo, x0);
    p.hi = std::max(p.hi, x1);
}

void RowCover::paint(SpanPainter& painter) const {
    std::vector<Spilled> spilled = spilled_;
    std::stable_sort(spilled.begin(), spilled.end(), [](const Spilled& a, const Spilled& b) { return a.y < b.y; });
    std::vector<Piece> row;
    auto next = spilled.begin();
    for (int y = top_; y < bottom_; ++y) {
        row.clear();
        const Piece* cells = &cells_[static_cast<size_t>(y - top_) * static_cast<size_t>(pieces_)];
        for (int i = 0; i < pieces_; ++i) {
            if (!IsEmpty(cells[i])) row.push_back(cells[i]);
        }
        for (; next != spilled.end() && next->y == y; ++next) row.push_back(next->piece);
        if (!row.empty()) painter.fillUnion(y, row.data(), static_cast<int>(row.size()));
    }
}

}  // namespace platform::gdi::shapes
