// Pieces shared by the rectangle, ellipse and polygon code: the box in the
// order the shapes use it, the pen as the shapes see it, the painter of
// spans (the wide pens paint with it too), the column cover of a band of
// rows, and the walk of an ellipse's outline.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <vector>

#include "platform/gdi/canvas.h"

namespace platform::gdi::shapes {

// The box with left <= right and top <= bottom.
Box Ordered(const Box& box);

// The box with each coordinate held within +-2^29: far outside any surface,
// and far enough from the limits of int that the arithmetic of the shapes
// cannot overflow. A shape whose edge lies further out looks the same.
Box HeldInRange(const Box& box);

// What a shape draws its outline with.
struct Outline {
    int style = 0;        // PS_*; the dashed ones dash only 1-pixel outlines
    bool none = false;    // PS_NULL
    bool inside = false;  // PS_INSIDEFRAME: the outline lies inside the box
    int width = 1;        // 1 for cosmetic pens (width 0 or 1)
    Pixel color = 0;
};
Outline OutlineOf(const RasterPen& pen);
bool Dashed(const Outline& outline);

// The box an inside-frame pen of this width traces: moved in by width / 2 on
// the left and top and (width - 1) / 2 on the right and bottom. It is not
// ordered again, so a box narrower than the pen turns inside out.
Box InsideFrame(const Box& ordered, int width);

// The round dot of a wide pen: for each of its rows, from `top` down, the
// columns [left, right) relative to the centre.
struct DotRow {
    int left;
    int right;
};
struct Dot {
    int top = 0;
    std::vector<DotRow> rows;
};
Dot PenDot(int width);

// The pixels a wide pen adds to the dots of two points one diagonal step
// apart, (x, y) and (x + 1, y + slope), as offsets from (x, y): the corners
// of the step's body that neither dot covers (a few at most).
struct Offset {
    int dx;
    int dy;
};
std::vector<Offset> DiagonalStepNotch(const Dot& dot, int width, int slope);

// Columns lo..hi of a row, both included.
struct Piece {
    int64_t lo;
    int64_t hi;
};

// Paints spans of one colour, or of a brush, on rows inside the canvas's
// clip, clipping their columns, and notes each span it changed.
class SpanPainter {
public:
    SpanPainter(Canvas& canvas, Pixel color);
    // A hollow brush paints nothing; the brush must outlive the painter.
    SpanPainter(Canvas& canvas, const RasterBrush& brush);
    SpanPainter(const SpanPainter&) = delete;
    SpanPainter& operator=(const SpanPainter&) = delete;

    const Box& clip() const { return clip_; }
    bool paints() const { return paints_; }

    // Columns [x0, x1) of row y, a row inside the clip. Inline: the wide
    // pens and the shapes paint most of their pixels through here.
    void fill(int y, int64_t x0, int64_t x1) {
        assert(y >= clip_.top && y < clip_.bottom);
        if (!paints_) return;
        const int from = static_cast<int>(std::max<int64_t>(x0, clip_.left));
        const int to = static_cast<int>(std::min<int64_t>(x1, clip_.right));
        if (from >= to) return;
        if (pattern_) {
            canvas_.fillSpan(y, from, to, *pattern_);
        } else {
            Pixel* row = canvas_.surface().row(y);
            // Shapes are painted row after row down the surface: the row a
            // few below is asked for now, so that its memory is on its way
            // while this one is stored (a cold row otherwise stalls the
            // stores for as long as memory takes).
            if (y + kAhead < clip_.bottom) __builtin_prefetch(canvas_.surface().row(y + kAhead) + from, 1);
            const Pixel color = color_;  // a local, so that the stores cannot alias it
            std::fill(row + from, row + to, color);
            canvas_.noteSpan(y, from, to);
        }
    }
    // The union of the pieces of row y; the pieces are reordered.
    void fillUnion(int y, Piece* pieces, int count);

private:
    static constexpr int kAhead = 8;
    Canvas& canvas_;
    const Box clip_;
    Pixel color_ = 0;
    const RasterBrush* pattern_ = nullptr;  // a hatched brush, painted by the canvas
    bool paints_ = true;
};

// For every row of a band, a few column intervals (pieces); painting merges
// them. A piece grows by `add` into the interval that holds everything added
// to it, so it must be contiguous by itself (a quarter of an ellipse's dots
// is); `addSeparate` keeps what does not touch the piece apart instead.
// Columns are 64-bit so that shapes far outside the canvas need no care.
class RowCover {
public:
    // Rows [top, bottom) of the canvas, already clipped.
    RowCover(int top, int bottom, int pieces);

    bool covers(int64_t y) const { return y >= top_ && y < bottom_; }
    int top() const { return top_; }
    int bottom() const { return bottom_; }

    // Adds columns [x0, x1] to a piece of row y; rows outside the band are
    // ignored.
    void add(int64_t y, int piece, int64_t x0, int64_t x1) {
        if (!covers(y)) return;
        Piece& p = cell(y, piece);
        if (x0 < p.lo) p.lo = x0;
        if (x1 > p.hi) p.hi = x1;
    }
    void addSeparate(int64_t y, int piece, int64_t x0, int64_t x1);

    // Paints the union of the pieces of every row.
    void paint(SpanPainter& painter) const;

private:
    Piece& cell(int64_t y, int piece) {
        return cells_[static_cast<size_t>(y - top_) * static_cast<size_t>(pieces_) + static_cast<size_t>(piece)];
    }

    struct Spilled {
        int y;
        Piece piece;
    };
    int top_;
    int bottom_;
    int pieces_;
    std::vector<Piece> cells_;
    std::vector<Spilled> spilled_;  // pieces that addSeparate set aside
};

// Fills [left, right) x [top, bottom) with the brush, clipped.
void FillInside(Canvas& canvas, const RasterBrush& brush, const Box& area);

// Rectangle's drawing once its box is settled: the inside one pixel in from
// the corners (left, top) and (right - 1, bottom - 1) filled with the brush,
// then the closed outline through those corners with the pen. The corners
// may be out of order (see InsideFrame).
void DrawBoxPath(Canvas& canvas, const Outline& outline, const RasterBrush& brush, const Box& path);

// An ellipse's solid outline through the points of its walk (below) in the
// pixels x0..x1, y0..y1 of `inclusive`: a 1-pixel pen sets the points, a
// wide one puts its round dot on every point and fills the notch of every
// diagonal step. By rows: each row takes, for each quarter, the reach of
// the dots whose rows cross it, from the few points of each row of the walk
// that bound it; its work grows with the pen's width for every row painted.
// By points: every point's dot is added to the rows it crosses, with
// shortcuts that keep pens far larger than the clip cheap. Both paint the
// same pixels.
inline constexpr int kRowByRowPenLimit = 64;
void DrawEllipseOutlineByRows(Canvas& canvas, const Outline& outline, const Box& inclusive);
void DrawEllipseOutlineByPoints(Canvas& canvas, const Outline& outline, const Box& inclusive);

// The reference walks an ellipse inscribed in the pixels x0..x1, y0..y1
// (inclusive, x0 <= x1, y0 <= y1) from its left and right ends towards its
// top and bottom, all four quarters at once: from the same error term it
// takes a step along y when 2 * err <= dy and a step along x when
// 2 * err >= dx, and stops when the columns cross. Long thin ellipses
// therefore lose their tips. `visit(q, x, y)` gets the points of quarter q
// (0 right-bottom, 1 left-bottom, 2 left-top, 3 right-top) in order.
template <typename Visit>
void WalkEllipse(int64_t x0, int64_t y0, int64_t x1, int64_t y1, Visit visit) {
    const int64_t a = x1 - x0;
    const int64_t b = y1 - y0;
    const int64_t b1 = b & 1;
    int64_t dx = 4 * (1 - a) * b * b;
    int64_t dy = 4 * (b1 + 1) * a * a;
    int64_t err = dx + dy + b1 * a * a;
    const int64_t stepY = 8 * a * a;
    const int64_t stepX = 8 * b * b;
    int64_t lower = y0 + (b + 1) / 2;
    int64_t upper = lower - b1;
    int64_t left = x0;
    int64_t right = x1;
    do {
        visit(0, right, lower);
        visit(1, left, lower);
        visit(2, left, upper);
        visit(3, right, upper);
        const int64_t e2 = 2 * err;
        if (e2 <= dy) {
            ++lower, --upper;
            dy += stepY;
            err += dy;
        }
        if (e2 >= dx) {
            ++left, --right;
            dx += stepX;
            err += dx;
        }
    } while (left <= right);
}

}  // namespace platform::gdi::shapes
