// FillRect, InvertRect and Rectangle.
#include <algorithm>
#include <cstdint>

#include "platform/gdi/line_walk.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/raster_shapes.h"

namespace platform::gdi {

namespace {

// FillRect and InvertRect leave out the right and bottom edges as given:
// a box given right to left covers the columns right + 1 .. left.
Box GivenEdgesExcluded(const Box& box) {
    Box out;
    if (box.left <= box.right) {
        out.left = box.left, out.right = box.right;
    } else {
        out.left = box.right + 1, out.right = box.left + 1;
    }
    if (box.top <= box.bottom) {
        out.top = box.top, out.bottom = box.bottom;
    } else {
        out.top = box.bottom + 1, out.bottom = box.top + 1;
    }
    return out;
}

}  // namespace

namespace shapes {

void FillInside(Canvas& canvas, const RasterBrush& brush, const Box& area) {
    SpanPainter painter(canvas, brush);
    if (!painter.paints()) return;
    const Box visible = Intersect(area, painter.clip());
    for (int y = visible.top; y < visible.bottom; ++y) painter.fill(y, visible.left, visible.right);
}

void DrawBoxPath(Canvas& canvas, const Outline& outline, const RasterBrush& brush, const Box& path) {
    FillInside(canvas, brush, Box{path.left + 1, path.top + 1, path.right - 1, path.bottom - 1});
    const int64_t x0 = path.left, y0 = path.top, x1 = int64_t{path.right} - 1, y1 = int64_t{path.bottom} - 1;
    if (Dashed(outline)) {
        // Counter-clockwise from the top right corner, each side without its
        // last point, the pattern running on round the corners.
        const LineDashes dashes = LineDashes::ForStyle(outline.style);
        const Point32 corners[5] = {{path.right - 1, path.top},
                                    {path.left, path.top},
                                    {path.left, path.bottom - 1},
                                    {path.right - 1, path.bottom - 1},
                                    {path.right - 1, path.top}};
        int64_t position = 0;
        for (int i = 0; i < 4; ++i)
            DrawCosmeticSegment(canvas, corners[i], corners[i + 1], outline.color, kBackground, dashes, position);
        return;
    }
    if (outline.width == 1) {
        // The closed 1-pixel outline; a single point draws nothing. The
        // path is held in range, so its coordinates fit an int.
        if (x0 == x1 && y0 == y1) return;
        const auto left = static_cast<int>(x0), right = static_cast<int>(x1);
        const auto top = static_cast<int>(y0), bottom = static_cast<int>(y1);
        canvas.fillSpan(top, left, right + 1, outline.color);
        canvas.fillSpan(bottom, left, right + 1, outline.color);
        canvas.fillColumns(left, right, top + 1, bottom, outline.color);
        return;
    }
    SpanPainter painter(canvas, outline.color);
    const Box& clip = painter.clip();
    // A wide pen: a band along each side and a round dot on each corner. The
    // corners need not be in order (an inside frame narrower than its pen).
    const int w = outline.width;
    const int half = w / 2;
    const Dot dot = PenDot(w);
    const int64_t xmin = std::min(x0, x1), xmax = std::max(x0, x1);
    const int64_t ymin = std::min(y0, y1), ymax = std::max(y0, y1);
    const int64_t from = std::max<int64_t>(ymin - half, clip.top);
    const int64_t to = std::min<int64_t>(ymax - half + w, clip.bottom);
    for (int64_t y = from; y < to; ++y) {
        Piece pieces[8];
        int n = 0;
        if (y >= ymin - half + w && y < ymax - half) {
            // Between the corners only the two sides cross the row.
            pieces[n++] = Piece{x0 - half, x0 - half + w - 1};
            pieces[n++] = Piece{x1 - half, x1 - half + w - 1};
            painter.fillUnion(static_cast<int>(y), pieces, n);
            continue;
        }
        if ((y >= y0 - half && y < y0 - half + w) || (y >= y1 - half && y < y1 - half + w))
            pieces[n++] = Piece{xmin, xmax};
        if (y >= ymin && y <= ymax) {
            pieces[n++] = Piece{x0 - half, x0 - half + w - 1};
            pieces[n++] = Piece{x1 - half, x1 - half + w - 1};
        }
        for (int64_t cy : {y0, y1}) {
            const int64_t i = y - cy - dot.top;
            if (i < 0 || i >= w) continue;
            const DotRow& r = dot.rows[static_cast<size_t>(i)];
            if (r.left >= r.right) continue;
            pieces[n++] = Piece{x0 + r.left, x0 + r.right - 1};
            pieces[n++] = Piece{x1 + r.left, x1 + r.right - 1};
        }
        if (n > 0) painter.fillUnion(static_cast<int>(y), pieces, n);
    }
}

}  // namespace shapes

void FillBox(Canvas& canvas, const RasterBrush& brush, Box box) {
    shapes::FillInside(canvas, brush, GivenEdgesExcluded(shapes::HeldInRange(box)));
}

void InvertBox(Canvas& canvas, Box box) {
    const Box area = Intersect(GivenEdgesExcluded(shapes::HeldInRange(box)), canvas.clip());
    for (int y = area.top; y < area.bottom; ++y) canvas.invertSpan(y, area.left, area.right);
}

void DrawRectangle(Canvas& canvas, const RasterPen& pen, const RasterBrush& brush, Box box) {
    const Box ordered = shapes::Ordered(shapes::HeldInRange(box));
    const shapes::Outline outline = shapes::OutlineOf(pen);
    if (outline.none) {
        // Without a pen the inside is filled and the right and bottom edges
        // stay out.
        shapes::FillInside(canvas, brush, Box{ordered.left, ordered.top, ordered.right - 1, ordered.bottom - 1});
        return;
    }
    if (ordered.left == ordered.right || ordered.top == ordered.bottom) return;
    const Box path = outline.inside ? shapes::InsideFrame(ordered, outline.width) : ordered;
    shapes::DrawBoxPath(canvas, outline, brush, path);
}

}  // namespace platform::gdi
