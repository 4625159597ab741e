// Ellipse: the inside is the rows between the points of the reference's walk
// of the outline; the outline is a closed line through those points with
// the pen: 1-pixel pens set the points themselves, wide pens put their round
// dot on every point and fill the notch of every diagonal step.
#include <algorithm>
#include <cassert>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/gdi/line_walk.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/raster_shapes.h"

namespace platform::gdi {

namespace {

using shapes::RowCover;

// Boxes wider or taller than this are not drawn: the walk takes one step
// per pixel of the outline and its error terms grow with the cube of the size.
constexpr int64_t kMaxSize = int64_t{1} << 18;

// Boxes this thin are drawn as rectangles.
bool Thin(int64_t width, int64_t height) { return width <= 2 || height <= 2; }

// The rows [first, last) of the canvas that rows [from, to) reach.
std::pair<int, int> ClippedRows(const Canvas& canvas, int64_t from, int64_t to) {
    const Box& clip = canvas.clip();
    const int64_t first = std::max<int64_t>(from, clip.top);
    const int64_t last = std::min<int64_t>(to, clip.bottom);
    return {static_cast<int>(first), static_cast<int>(std::max(first, last))};
}

// The inside: on each row, from the leftmost point of the walk to the rightmost.
void FillEllipseInside(Canvas& canvas, const RasterBrush& brush, const Box& box) {
    if (BrushIsHollow(brush)) return;
    const auto [first, last] = ClippedRows(canvas, box.top, box.bottom);
    if (first >= last) return;
    RowCover cover(first, last, 1);
    shapes::WalkEllipse(box.left, box.top, int64_t{box.right} - 1, int64_t{box.bottom} - 1,
                        [&](int, int64_t x, int64_t y) { cover.add(y, 0, x, x); });
    shapes::SpanPainter painter(canvas, brush);
    cover.paint(painter);
}

// A dashed 1-pixel outline runs counter-clockwise from the right end of the
// upper half, the pattern advancing one place per point.
void DrawDashedEllipseOutline(Canvas& canvas, const shapes::Outline& outline, const Box& box) {
    std::vector<Point32> quarter[4];
    shapes::WalkEllipse(box.left, box.top, int64_t{box.right} - 1, int64_t{box.bottom} - 1,
                        [&](int q, int64_t x, int64_t y) {
                            quarter[q].push_back(Point32{static_cast<int>(x), static_cast<int>(y)});
                        });
    std::vector<Point32> path;
    path.insert(path.end(), quarter[3].begin(), quarter[3].end());
    path.insert(path.end(), quarter[2].rbegin(), quarter[2].rend());
    path.insert(path.end(), quarter[1].begin(), quarter[1].end());
    path.insert(path.end(), quarter[0].rbegin(), quarter[0].rend());
    auto same = [](const Point32& a, const Point32& b) { return a.x == b.x && a.y == b.y; };
    path.erase(std::unique(path.begin(), path.end(), same), path.end());
    if (path.size() > 1 && same(path.front(), path.back())) path.pop_back();
    const LineDashes dashes = LineDashes::ForStyle(outline.style);
    int64_t position = 0;
    for (const Point32& p : path) canvas.putPixel(p.x, p.y, dashes.onAt(position++) ? outline.color : kBackground);
}

void DrawEllipseOutline(Canvas& canvas, const shapes::Outline& outline, const Box& box) {
    if (shapes::Dashed(outline)) {
        DrawDashedEllipseOutline(canvas, outline, box);
        return;
    }
    const Box inclusive{box.left, box.top, box.right - 1, box.bottom - 1};
    if (outline.width <= shapes::kRowByRowPenLimit) shapes::DrawEllipseOutlineByRows(canvas, outline, inclusive);
    else shapes::DrawEllipseOutlineByPoints(canvas, outline, inclusive);
}

}  // namespace

namespace shapes {

namespace {

// The walk of an ellipse as one quarter's steps from the ends of its middle
// rows: the point of step (k, j) is (x1 - k, lower0 + j) in quarter 0,
// (x0 + k, lower0 + j) in 1, (x0 + k, upper0 - j) in 2, (x1 - k, upper0 - j)
// in 3. j rises by 0 or 1 from point to point and so does k.
struct WalkSteps {
    int64_t x0 = 0, x1 = 0, lower0 = 0, upper0 = 0;
    struct Run {
        int64_t kmin, kmax;
    };
    std::vector<Run> runs;  // the k of the points of each j
    struct Step {
        int64_t k, j;
    };
    std::vector<Step> diagonals;  // the points followed by a step of both k and j

    struct Point {
        int64_t x, y;
    };
    Point at(int q, int64_t k, int64_t j) const {
        return Point{q == 0 || q == 3 ? x1 - k : x0 + k, q < 2 ? lower0 + j : upper0 - j};
    }
};

WalkSteps WalkByQuarter(const Box& inclusive) {
    WalkSteps w;
    w.x0 = inclusive.left, w.x1 = inclusive.right;
    const int64_t b = int64_t{inclusive.bottom} - inclusive.top;
    w.lower0 = inclusive.top + (b + 1) / 2;
    w.upper0 = w.lower0 - (b & 1);
    int64_t pk = 0, pj = 0;
    bool started = false;
    WalkEllipse(inclusive.left, inclusive.top, inclusive.right, inclusive.bottom, [&](int q, int64_t x, int64_t y) {
        if (q != 0) return;
        const int64_t k = w.x1 - x, j = y - w.lower0;
        if (j == static_cast<int64_t>(w.runs.size())) w.runs.push_back(WalkSteps::Run{k, k});
        else w.runs.back().kmax = k;
        if (started && k == pk + 1 && j == pj + 1) w.diagonals.push_back(WalkSteps::Step{pk, pj});
        pk = k, pj = j, started = true;
    });
    return w;
}

}  // namespace

void DrawEllipseOutlineByRows(Canvas& canvas, const Outline& outline, const Box& inclusive) {
    const int w = outline.width;
    const Dot dot = PenDot(w);
    const Box& clip = canvas.clip();
    const int64_t first = std::max<int64_t>(int64_t{inclusive.top} + dot.top, clip.top);
    const int64_t last = std::min<int64_t>(int64_t{inclusive.bottom} + dot.top + w, clip.bottom);
    if (first >= last) return;
    const WalkSteps walk = WalkByQuarter(inclusive);
    const int64_t lastJ = static_cast<int64_t>(walk.runs.size()) - 1;
    SpanPainter painter(canvas, outline.color);
    // The dot is symmetric: its rows' left + right - 1 is one number, so a
    // right quarter's reach on a row mirrors the left one's about the
    // middle of x0 + x1 + that number.
    const int64_t mirror = int64_t{walk.x0} + walk.x1 + dot.rows[0].left + dot.rows[0].right - 1;
    assert(std::all_of(dot.rows.begin(), dot.rows.end(),
                       [&](const DotRow& r) { return r.left + r.right == dot.rows[0].left + dot.rows[0].right; }));
    // On each row, each quarter covers what the dots of its points reach
    // there: the dots of the points of w consecutive j, those of one j
    // reaching from the dot of its first point to the dot of its last.
    // Each row keeps the reach of quarters 1, 0 (lower half) and 2, 3.
    constexpr int kPieces = 4;
    std::vector<Piece> cells(static_cast<size_t>(last - first) * kPieces, Piece{1, 0});
    for (int64_t y = first; y < last; ++y) {
        Piece* pieces = &cells[static_cast<size_t>(y - first) * kPieces];
        for (const bool lower : {true, false}) {
            // The dot of a point in row r covers rows r + dot.top .. r + dot.top + w - 1.
            const int64_t nearest = lower ? y - dot.top - walk.lower0 : walk.upper0 + dot.top - y;
            const int64_t jFrom = std::max<int64_t>(lower ? nearest - (w - 1) : nearest, 0);
            const int64_t jTo = std::min<int64_t>(lower ? nearest : nearest + (w - 1), lastJ);
            if (jFrom > jTo) continue;
            int64_t lo = std::numeric_limits<int64_t>::max(), hi = std::numeric_limits<int64_t>::min();
            for (int64_t j = jFrom; j <= jTo; ++j) {
                const int64_t row = lower ? nearest - j : j - nearest;
                const DotRow& r = dot.rows[static_cast<size_t>(row)];
                const WalkSteps::Run& run = walk.runs[static_cast<size_t>(j)];
                lo = std::min(lo, run.kmin + r.left);
                hi = std::max(hi, run.kmax + r.right - 1);
            }
            Piece* half = pieces + (lower ? 0 : 2);
            half[0] = Piece{walk.x0 + lo, walk.x0 + hi};                    // the left quarter
            half[1] = Piece{mirror - walk.x0 - hi, mirror - walk.x0 - lo};  // and the right one
        }
    }
    if (w > 1) {
        // The notches of the diagonal steps: a few pixels each, most of them
        // touching a quarter's reach on their row, which then takes them in;
        // the others are painted by themselves.
        const std::vector<Offset> rising = DiagonalStepNotch(dot, w, -1);
        const std::vector<Offset> falling = DiagonalStepNotch(dot, w, 1);
        for (const WalkSteps::Step& s : walk.diagonals) {
            for (int q = 0; q < 4; ++q) {
                const WalkSteps::Point p = walk.at(q, s.k, s.j), c = walk.at(q, s.k + 1, s.j + 1);
                if (c.y - w - 1 >= last || c.y + w + 1 < first) continue;
                const bool fromPrevious = p.x < c.x;
                const int64_t lx = fromPrevious ? p.x : c.x, ly = fromPrevious ? p.y : c.y;
                const int64_t ry = fromPrevious ? c.y : p.y;
                for (const Offset& o : ry < ly ? rising : falling) {
                    const int64_t row = ly + o.dy, x = lx + o.dx;
                    if (row < first || row >= last) continue;
                    Piece* pieces = &cells[static_cast<size_t>(row - first) * kPieces];
                    Piece* touched = std::find_if(pieces, pieces + kPieces, [x](const Piece& piece) {
                        return piece.lo <= piece.hi && x >= piece.lo - 1 && x <= piece.hi + 1;
                    });
                    if (touched == pieces + kPieces) {
                        painter.fill(static_cast<int>(row), x, x + 1);
                        continue;
                    }
                    touched->lo = std::min(touched->lo, x);
                    touched->hi = std::max(touched->hi, x);
                }
            }
        }
    }
    for (int64_t y = first; y < last; ++y) {
        Piece* row = &cells[static_cast<size_t>(y - first) * kPieces];
        Piece* end = std::remove_if(row, row + kPieces, [](const Piece& piece) { return piece.lo > piece.hi; });
        if (end != row) painter.fillUnion(static_cast<int>(y), row, static_cast<int>(end - row));
    }
}

void DrawEllipseOutlineByPoints(Canvas& canvas, const Outline& outline, const Box& inclusive) {
    const int w = outline.width;
    const Dot dot = PenDot(w);
    const auto [first, last] =
        ClippedRows(canvas, int64_t{inclusive.top} + dot.top, int64_t{inclusive.bottom} + dot.top + w);
    if (first >= last) return;
    const int64_t x0 = inclusive.left, y0 = inclusive.top, x1 = inclusive.right, y1 = inclusive.bottom;
    if (w == 1) {
        RowCover cover(first, last, 4);
        WalkEllipse(x0, y0, x1, y1, [&](int q, int64_t x, int64_t y) { cover.add(y, q, x, x); });
        SpanPainter painter(canvas, outline.color);
        cover.paint(painter);
        return;
    }
    // Pieces 0..3 the dots of each quarter, 4..7 the notches of its diagonal
    // steps: in a small ellipse under a wide pen these can leave gaps.
    RowCover cover(first, last, 8);
    const std::vector<Offset> rising = DiagonalStepNotch(dot, w, -1);
    const std::vector<Offset> falling = DiagonalStepNotch(dot, w, 1);
    struct Last {
        int64_t x = 0, y = 0;
        bool set = false;
    };
    Last previous[4];
    // The work stays bounded by the clip however large the pen and the box:
    // only the dot rows inside the band are added, a dot that cannot reach
    // the clip's columns adds nothing there, and once one dot of a quarter
    // covers the whole clip, the rest of that quarter's dots change nothing
    // that is painted (a piece holds the interval of all its additions).
    const Box& clip = canvas.clip();
    int dotLeft = 0, dotRight = 0;
    for (const DotRow& r : dot.rows) {
        dotLeft = std::min(dotLeft, r.left);
        dotRight = std::max(dotRight, r.right);
    }
    const size_t bandFirst = 0, bandLast = static_cast<size_t>(cover.bottom() - cover.top() - 1);
    bool quarterCovers[4] = {};
    auto coversClip = [&](int64_t x, int64_t top, size_t bandRow) {
        const int64_t i = cover.top() + static_cast<int64_t>(bandRow) - top;
        if (i < 0 || i >= w) return false;
        const DotRow& r = dot.rows[static_cast<size_t>(i)];
        return x + r.left <= clip.left && x + r.right >= clip.right;
    };
    WalkEllipse(x0, y0, x1, y1, [&](int q, int64_t x, int64_t y) {
        Last& p = previous[q];
        const int64_t top = y + dot.top;
        // Points whose dot and steps stay clear of the band's rows add nothing.
        if (y - w - 1 < cover.bottom() && y + w + 1 >= cover.top()) {
            const bool reaches = x + dotRight >= clip.left && x + dotLeft < clip.right;
            if (reaches && !quarterCovers[q]) {
                const int64_t from = std::max<int64_t>(0, cover.top() - top);
                const int64_t to = std::min<int64_t>(w, cover.bottom() - top);
                for (int64_t i = from; i < to; ++i) {
                    const DotRow& r = dot.rows[static_cast<size_t>(i)];
                    cover.add(top + i, q, x + r.left, x + r.right - 1);
                }
                // A round dot is convex: it covers the clip when it covers
                // the first and the last row of the band.
                quarterCovers[q] = coversClip(x, top, bandFirst) && coversClip(x, top, bandLast);
            }
            if (p.set && p.x != x && p.y != y) {
                // A diagonal step: its body reaches past the two dots.
                const bool fromPrevious = p.x < x;
                const int64_t lx = fromPrevious ? p.x : x, ly = fromPrevious ? p.y : y;
                const int64_t ry = fromPrevious ? y : p.y;
                for (const Offset& o : ry < ly ? rising : falling)
                    cover.addSeparate(ly + o.dy, q + 4, lx + o.dx, lx + o.dx);
            }
        }
        p = Last{x, y, true};
    });
    SpanPainter painter(canvas, outline.color);
    cover.paint(painter);
}

}  // namespace shapes

void DrawEllipse(Canvas& canvas, const RasterPen& pen, const RasterBrush& brush, Box box) {
    const Box ordered = shapes::Ordered(shapes::HeldInRange(box));
    const shapes::Outline outline = shapes::OutlineOf(pen);
    const int64_t width = int64_t{ordered.right} - ordered.left;
    const int64_t height = int64_t{ordered.bottom} - ordered.top;
    if (width > kMaxSize || height > kMaxSize) return;
    if (outline.none) {
        if (Thin(width, height))
            shapes::FillInside(canvas, brush, Box{ordered.left, ordered.top, ordered.right - 1, ordered.bottom - 1});
        else FillEllipseInside(canvas, brush, ordered);
        return;
    }
    if (width == 0 || height == 0) return;
    const Box path = outline.inside ? shapes::InsideFrame(ordered, outline.width) : ordered;
    if (Thin(int64_t{path.right} - path.left, int64_t{path.bottom} - path.top)) {
        shapes::DrawBoxPath(canvas, outline, brush, path);
        return;
    }
    FillEllipseInside(canvas, brush, path);
    DrawEllipseOutline(canvas, outline, path);
}

}  // namespace platform::gdi
