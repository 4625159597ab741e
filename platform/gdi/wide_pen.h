// Wide pens (2 pixels and more): the outline the reference gives a polyline,
// a round dot on every point and a four-sided body along every segment.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/canvas.h"

namespace platform::gdi {

namespace shapes {
class SpanPainter;
}

class RoundPen {
public:
    explicit RoundPen(int width);

    int width() const { return width_; }

    // The whole polyline: bodies of its segments and a dot on each point
    // (round ends and joins). Fewer than 2 points draw nothing.
    void stroke(Canvas& canvas, const Point32* points, int count, Pixel color) const;

    // The dot centred on a point: the disc of a width x width box.
    void stampDot(Canvas& canvas, Point32 centre, Pixel color) const;
    // The body of the segment a-b, its ends excluded (they are dots).
    void fillSegmentBody(Canvas& canvas, Point32 a, Point32 b, Pixel color) const;

    // Columns [left, right) of row `top() + i` of the dot, relative to its centre.
    struct Span {
        int left;
        int right;
    };
    const std::vector<Span>& dotRows() const { return dotRows_; }
    int dotTop() const { return -(width_ / 2); }

    // The two sides of a segment's body: offsets from the segment's points to
    // its corners, as the reference rounds them. `plus` is the side to which
    // the perpendicular with positive x points.
    struct Offsets {
        int64_t plusX, plusY;
        int64_t minusX, minusY;
    };
    static Offsets BodyOffsets(int width, int64_t dx, int64_t dy);

private:
    void dot(shapes::SpanPainter& painter, Point32 centre) const;
    void body(shapes::SpanPainter& painter, Point32 a, Point32 b) const;

    int width_;
    std::vector<Span> dotRows_;
};

}  // namespace platform::gdi
