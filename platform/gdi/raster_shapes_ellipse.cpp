// Ellipse: the inside is the rows between the points of the reference's walk
// of the outline; the outline is a closed line through those points with
// the pen: 1-pixel pens set the points themselves, wide pens put their round
// dot on every point and fill the notch of every diagonal step.
#include <algorithm>
#include <cstdint>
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
    const int w = outline.width;
    const shapes::Dot dot = shapes::PenDot(w);
    const auto [first, last] = ClippedRows(canvas, int64_t{box.top} + dot.top, int64_t{box.bottom} - 1 + dot.top + w);
    if (first >= last) return;
    const int64_t x0 = box.left, y0 = box.top, x1 = int64_t{box.right} - 1, y1 = int64_t{box.bottom} - 1;
    if (w == 1) {
        RowCover cover(first, last, 4);
        shapes::WalkEllipse(x0, y0, x1, y1, [&](int q, int64_t x, int64_t y) { cover.add(y, q, x, x); });
        shapes::SpanPainter painter(canvas, outline.color);
        cover.paint(painter);
        return;
    }
    // Pieces 0..3 the dots of each quarter, 4..7 the notches of its diagonal
    // steps: in a small ellipse under a wide pen these can leave gaps.
    RowCover cover(first, last, 8);
    const std::vector<shapes::Offset> rising = shapes::DiagonalStepNotch(dot, w, -1);
    const std::vector<shapes::Offset> falling = shapes::DiagonalStepNotch(dot, w, 1);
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
    for (const shapes::DotRow& r : dot.rows) {
        dotLeft = std::min(dotLeft, r.left);
        dotRight = std::max(dotRight, r.right);
    }
    const size_t bandFirst = 0, bandLast = static_cast<size_t>(cover.bottom() - cover.top() - 1);
    bool quarterCovers[4] = {};
    auto coversClip = [&](int64_t x, int64_t top, size_t bandRow) {
        const int64_t i = cover.top() + static_cast<int64_t>(bandRow) - top;
        if (i < 0 || i >= w) return false;
        const shapes::DotRow& r = dot.rows[static_cast<size_t>(i)];
        return x + r.left <= clip.left && x + r.right >= clip.right;
    };
    shapes::WalkEllipse(x0, y0, x1, y1, [&](int q, int64_t x, int64_t y) {
        Last& p = previous[q];
        const int64_t top = y + dot.top;
        // Points whose dot and steps stay clear of the band's rows add nothing.
        if (y - w - 1 < cover.bottom() && y + w + 1 >= cover.top()) {
            const bool reaches = x + dotRight >= clip.left && x + dotLeft < clip.right;
            if (reaches && !quarterCovers[q]) {
                const int64_t from = std::max<int64_t>(0, cover.top() - top);
                const int64_t to = std::min<int64_t>(w, cover.bottom() - top);
                for (int64_t i = from; i < to; ++i) {
                    const shapes::DotRow& r = dot.rows[static_cast<size_t>(i)];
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
                for (const shapes::Offset& o : ry < ly ? rising : falling)
                    cover.addSeparate(ly + o.dy, q + 4, lx + o.dx, lx + o.dx);
            }
        }
        p = Last{x, y, true};
    });
    shapes::SpanPainter painter(canvas, outline.color);
    cover.paint(painter);
}

}  // namespace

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
