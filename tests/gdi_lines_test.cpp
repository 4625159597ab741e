// Polylines of the raster: pictures painted by the reference replayer
// (tests/data/oracle/lines, remade by tests/oracle/remake_pictures.sh), and the
// rules behind them on tiny surfaces.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi.h"
#include "platform/gdi/image_file.h"
#include "platform/gdi/edge_walk.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/raster_shapes.h"
#include "platform/gdi/wide_pen.h"
#include "tests/support/test_support.h"

namespace {

using platform::gdi::Box;
using platform::gdi::Canvas;
using platform::gdi::DrawPolyline;
using platform::gdi::Pixel;
using platform::gdi::Point32;
using platform::gdi::RasterPen;
using platform::gdi::RoundPen;
using platform::gdi::Surface;

// Draws polylines on small surfaces and compares the pixels that turn out inked with sets worked
// out by hand or by a second method. Draw makes a surface with a canvas over all of it, calls
// DrawPolyline and passes the result to Inked, which gathers the pixels of the ink colour; Picture
// turns such a set into rows of text. Tests that need a smaller clip, the changed box or the
// background colour build their own surface and canvas. No state passes between tests, and the
// random one starts from a fixed seed, so a failing round comes back on the next run.
constexpr Pixel kWhite = 0xFFFFFF;
constexpr Pixel kInk = 0x123456;
using PixelSet = std::set<std::pair<int, int>>;

// ---- Rules on tiny surfaces ------------------------------------------------

PixelSet Inked(const Surface& s, Pixel ink = kInk) {
    PixelSet set;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.at(x, y) == ink) set.insert({x, y});
    return set;
}

// The clip is the whole surface, so what falls outside w x h is simply absent from the set. Only
// ink is reported: a gap painted white by a styled pen looks the same here as an untouched pixel.
PixelSet Draw(int width, std::vector<Point32> points, int style = PS_SOLID, int w = 32, int h = 32) {
    Surface s(w, h, kWhite);
    Canvas canvas(s, Box{0, 0, w, h});
    DrawPolyline(canvas, RasterPen{style, width, kInk}, points.data(), static_cast<int>(points.size()));
    return Inked(s);
}

// There is one pixel for each step along the longer axis. In the steep case x = 4 - i / 2 gives
// 3.5 at y = 9 and 2.5 at y = 7, which go to 3 and 2.
TEST(CosmeticLine, RoundsHalvesToTheSmallerCoordinateAndLeavesOutTheEnd) {
    // y = 2 + i / 2 at x = 2 + i: the halves at x = 3 and x = 5 go to y = 2 and 3.
    EXPECT_EQ(Draw(1, {{2, 2}, {6, 4}}), (PixelSet{{2, 2}, {3, 2}, {4, 3}, {5, 3}}));
    // Backwards the halves still go to the smaller y, and (2, 2) is now left out.
    EXPECT_EQ(Draw(1, {{6, 4}, {2, 2}}), (PixelSet{{6, 4}, {5, 3}, {4, 3}, {3, 2}}));
    // Steep: x halves go to the smaller x; width 0 draws as width 1.
    EXPECT_EQ(Draw(0, {{4, 10}, {2, 6}}), (PixelSet{{4, 10}, {3, 9}, {3, 8}, {2, 7}}));
}

TEST(CosmeticLine, DrawsNothingForOnePointOrZeroLength) {
    EXPECT_TRUE(Draw(1, {{5, 5}}).empty());
    EXPECT_TRUE(Draw(1, {{5, 5}, {5, 5}}).empty());
}

// The joint (4, 1) is left out as the end of the first segment but drawn as the start of the
// second; (4, 3) starts nothing and stays white.
TEST(CosmeticLine, PolylineJointsAreDrawnButNotTheLastPoint) {
    EXPECT_EQ(Draw(1, {{1, 1}, {4, 1}, {4, 3}}), (PixelSet{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}}));
}

TEST(CosmeticLine, FarEndsSetTheSamePixelsInsideAsTheWholeLine) {
    // The line through (-30000, -20001) and (30001, 20000); inside a 32 x 32
    // surface its pixels follow the unclipped rule.
    const Point32 a{-30000, -20001}, b{30001, 20000};
    PixelSet expected;
    const long long dx = b.x - a.x, dy = b.y - a.y;
    for (long long i = 0; i < dx; ++i) {
        // The exact offset is dy * i / dx; the ceiling of that less one half rounds to the nearest
        // row and sends a half to the smaller y. For i = 1 num is 80002 - 60001 = 20001 and den
        // 120002, so the offset 0.67 becomes 1.
        long long num = 2 * dy * i - dx, den = 2 * dx;  // y offset = ceil(num / den)
        long long q = num / den;
        // Division cuts toward zero, which is already the ceiling while num is negative (i = 0
        // gives 0), so only a positive remainder needs the step up.
        if (q * den < num) ++q;
        const long long x = a.x + i, y = a.y + q;
        if (x >= 0 && x < 32 && y >= 0 && y < 32) expected.insert({int(x), int(y)});
    }
    // If the line missed the surface, the comparison below would pass on two empty sets.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(Draw(1, {a, b}), expected);
    EXPECT_EQ(Draw(1, {{-32768, 5}, {32767, 5}}).size(), 32u);
}

TEST(CosmeticLine, StaysInsideTheClipAndNotesWhatChanged) {
    Surface s(16, 16, kWhite);
    Canvas canvas(s, Box{4, 4, 12, 12});
    Point32 pts[] = {{0, 0}, {15, 15}};
    DrawPolyline(canvas, RasterPen{PS_SOLID, 1, kInk}, pts, 2);
    PixelSet expected;
    // Right and bottom of a box are exclusive, so the diagonal keeps i = 4 to 11. Those pixels
    // touch all four sides of the clip, which is why the changed box equals it.
    for (int i = 4; i < 12; ++i) expected.insert({i, i});
    EXPECT_EQ(Inked(s), expected);
    EXPECT_EQ(canvas.changed(), (Box{4, 4, 12, 12}));
}

TEST(StyledLine, PatternsRunOnAcrossJointsAndRestartWithEachCall) {
    struct Case {
        int style;
        const char* pattern;  // '#' ink, 'o' gap (background), along a 30-pixel line
    } cases[] = {
        {PS_DASH, "##################oooooo######"},
        {PS_DOT, "###ooo###ooo###ooo###ooo###ooo"},
        {PS_DASHDOT, "#########oooooo###oooooo######"},
        {PS_DASHDOTDOT, "#########ooo###ooo###ooo######"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        // The grey start colour tells a gap painted white from a pixel never painted, which comes
        // out as '?' and fails the comparison.
        Surface s(40, 8, 0x808080);
        Canvas canvas(s, Box{0, 0, 40, 8});
        RasterPen pen{c.style, 1, kInk};
        // One polyline whose second segment carries the pattern on...
        Point32 joined[] = {{0, 1}, {10, 1}, {30, 1}};
        DrawPolyline(canvas, pen, joined, 3);
        // ...and two calls, the second starting the pattern afresh.
        Point32 first[] = {{0, 4}, {10, 4}}, second[] = {{10, 4}, {30, 4}};
        DrawPolyline(canvas, pen, first, 2);
        DrawPolyline(canvas, pen, second, 2);
        std::string row1, row4;
        for (int x = 0; x < 30; ++x) {
            row1 += s.at(x, 1) == kInk ? '#' : s.at(x, 1) == kWhite ? 'o' : '?';
            row4 += s.at(x, 4) == kInk ? '#' : s.at(x, 4) == kWhite ? 'o' : '?';
        }
        EXPECT_EQ(row1, c.pattern);
        // The first call paints x = 0 to 9 and the second x = 10 to 29, so the row is the
        // pattern's first 10 characters followed by its first 20. With PS_DASH the gap thus starts
        // at x = 28 instead of 18.
        EXPECT_EQ(row4, std::string(c.pattern).substr(0, 10) + std::string(c.pattern).substr(0, 20));
    }
}

TEST(StyledLine, NullPenDrawsNothingAndWideStyledPensAreSolid) {
    EXPECT_TRUE(Draw(1, {{1, 1}, {20, 20}}, PS_NULL).empty());
    EXPECT_TRUE(Draw(5, {{1, 1}, {20, 20}}, PS_NULL).empty());
    EXPECT_EQ(Draw(3, {{4, 4}, {20, 9}}, PS_DASH), Draw(3, {{4, 4}, {20, 9}}, PS_SOLID));
    EXPECT_EQ(Draw(1, {{4, 4}, {20, 9}}, PS_INSIDEFRAME), Draw(1, {{4, 4}, {20, 9}}, PS_SOLID));
}

// ---- Wide pens -------------------------------------------------------------

std::vector<std::string> Picture(const PixelSet& set, int x0, int y0, int x1, int y1) {
    // x1 and y1 are included, unlike the right and bottom of a Box: 8, 8, 11, 11 gives four rows
    // of four characters.
    std::vector<std::string> rows;
    for (int y = y0; y <= y1; ++y) {
        std::string row;
        for (int x = x0; x <= x1; ++x) row += set.count({x, y}) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

TEST(WidePen, ZeroLengthDrawsTheDotOfItsWidth) {
    using Rows = std::vector<std::string>;
    // An even width has no middle pixel, so its dot reaches one pixel further up and left than
    // down and right: width 2 at (10, 10) covers 9 and 10, width 4 covers 8 to 11.
    EXPECT_EQ(Picture(Draw(2, {{10, 10}, {10, 10}}), 8, 8, 11, 11), (Rows{"....", ".##.", ".##.", "...."}));
    EXPECT_EQ(Picture(Draw(3, {{10, 10}, {10, 10}}), 8, 8, 12, 12),
              (Rows{".....", "..#..", ".###.", "..#..", "....."}));
    EXPECT_EQ(Picture(Draw(4, {{10, 10}, {10, 10}}), 8, 8, 11, 11), (Rows{".##.", "####", "####", ".##."}));
    EXPECT_EQ(Picture(Draw(9, {{10, 10}, {10, 10}}), 6, 6, 14, 14),
              (Rows{"...###...", ".#######.", ".#######.", "#########", "#########", "#########", ".#######.",
                    ".#######.", "...###..."}));
}

TEST(WidePen, SegmentIsADotAtEachEndJoinedByTheBody) {
    using Rows = std::vector<std::string>;
    // Unlike a one-pixel line, a wide one inks its end as well: the dots reach from x = 9 to 11
    // and from 15 to 17, so the middle row runs from 9 to 17.
    EXPECT_EQ(Picture(Draw(3, {{10, 10}, {16, 10}}), 8, 8, 18, 12),
              (Rows{"...........", "..#######..", ".#########.", "..#######..", "..........."}));
    EXPECT_EQ(Picture(Draw(2, {{4, 4}, {8, 8}}), 2, 2, 9, 9),
              (Rows{"........", ".##.....", ".###....", ".####...", "..####..", "...####.", "....###.", "........"}));
}

// The perpendicular is (dy, -dx) * width / 2 / length, turned so that its x is positive. The plus
// corner takes each part away from zero to the next whole number, even from an exact one; the
// minus corner is the opposite vector rounded to nearest, halves away from zero. For {5, 150, 200}
// the length is 250, so (200, -150) * 2.5 / 250 = (2, -1.5) gives (3, -2) and (-2, 2).
TEST(WidePen, BodyCornersRoundOutwardOnThePositiveXSide) {
    struct Case {
        int width;
        int dx, dy;
        RoundPen::Offsets expected;
    } cases[] = {
        {2, 69, 140, {1, -1, -1, 0}},       // perpendicular (0.90, -0.44)
        {2, -32, 276, {1, 1, -1, 0}},       // (0.99, 0.12)
        {3, 17, 159, {2, -1, -1, 0}},       // (1.49, -0.16)
        {5, 150, 200, {3, -2, -2, 2}},      // exactly (2, -1.5): one more, and halves away from zero
        {10, 150, 200, {5, -4, -4, 3}},     // exactly (4, -3)
        {5, 200, 150, {2, -3, -2, 2}},      // exactly (1.5, -2)
        {25, -56, -192, {13, -4, -12, 4}},  // exactly (12, -3.5)
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " " << c.dx << "," << c.dy);
        auto o = RoundPen::BodyOffsets(c.width, c.dx, c.dy);
        EXPECT_EQ(o.plusX, c.expected.plusX);
        EXPECT_EQ(o.plusY, c.expected.plusY);
        EXPECT_EQ(o.minusX, c.expected.minusX);
        EXPECT_EQ(o.minusY, c.expected.minusY);
    }
}

TEST(WidePen, ClosedTriangleAndReversedSegmentCoverTheSamePixels) {
    // The last point repeats the first, making three segments. Their union drawn one at a time
    // must equal the single call, so a joint neither adds pixels of its own nor loses any.
    EXPECT_EQ(Draw(5, {{3, 4}, {27, 9}, {12, 28}, {3, 4}}), [] {
        PixelSet all;
        for (auto p : Draw(5, {{3, 4}, {27, 9}})) all.insert(p);
        for (auto p : Draw(5, {{27, 9}, {12, 28}})) all.insert(p);
        for (auto p : Draw(5, {{12, 28}, {3, 4}})) all.insert(p);
        return all;
    }());
    // Reversing a segment flips its perpendicular, but the outward rounding goes by the side of
    // positive x and not by the direction drawn, so the body stays the same.
    EXPECT_EQ(Draw(4, {{3, 5}, {28, 17}}), Draw(4, {{28, 17}, {3, 5}}));
}

TEST(WidePen, FarEndsAreClippedWithoutChangingThePixelsInside) {
    // A wide line through the surface from far outside matches the same line
    // drawn on a surface big enough to hold the part near the origin.
    const Point32 a{-32768, -20000}, b{32767, 20003};
    Surface small(24, 24, kWhite);
    Canvas c1(small, Box{0, 0, 24, 24});
    Point32 pts[] = {a, b};
    DrawPolyline(c1, RasterPen{PS_SOLID, 5, kInk}, pts, 2);
    Surface big(64, 64, kWhite);
    Canvas c2(big, Box{0, 0, 64, 64});
    DrawPolyline(c2, RasterPen{PS_SOLID, 5, kInk}, pts, 2);
    PixelSet inner;
    for (auto p : Inked(big))
        if (p.first < 24 && p.second < 24) inner.insert(p);
    EXPECT_FALSE(inner.empty());
    EXPECT_EQ(Inked(small), inner);
    // The box starts inside out, so the first pixel sets all four sides; x + 1 and y + 1 make the
    // right and bottom exclusive.
    Box bounds{24, 24, 0, 0};
    for (auto [x, y] : inner)
        bounds = Box{std::min(bounds.left, x), std::min(bounds.top, y), std::max(bounds.right, x + 1),
                     std::max(bounds.bottom, y + 1)};
    EXPECT_EQ(c1.changed(), bounds);
}

TEST(WidePen, ExtremeCoordinatesNeitherOverflowNorVisitTheOutside) {
    const int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    for (int width : {1, 2, 5, 40}) {
        SCOPED_TRACE(width);
        // Diagonals through the whole 32-bit plane cross the surface's corner
        // region; a line along the top edge covers the first row.
        EXPECT_FALSE(Draw(width, {{lo, lo}, {hi, hi}}).empty());
        // lo + 1 is -hi, so the first segment lies on x + y = 0 and meets the surface only at (0,
        // 0). At width 1 that pixel comes from the first segment, since the second leaves out its
        // end.
        EXPECT_FALSE(Draw(width, {{hi, lo + 1}, {lo + 1, hi}, {0, 0}}).empty());
        // The whole line lies in column lo, far to the left, where even the pen of width 40 cannot
        // reach the surface.
        EXPECT_TRUE(Draw(width, {{lo, hi}, {lo, lo}}).empty());
        const auto top = Draw(width, {{lo, 0}, {hi, 0}});
        EXPECT_EQ(top.count({0, 0}) + top.count({31, 0}), 2u);
        // With the clip inside the surface, nothing around it changes.
        for (const std::vector<Point32>& points :
             {std::vector<Point32>{{lo, lo}, {hi, hi}}, std::vector<Point32>{{hi, 32 - hi}, {32 - hi, hi}},
              std::vector<Point32>{{lo, 16}, {hi, 16}}}) {
            Surface s(32, 32, kWhite);
            // Each of the three lines passes through this clip: the main diagonal, x + y = 32 by
            // way of (16, 16), and row 16.
            const Box clip{4, 4, 28, 28};
            Canvas canvas(s, clip);
            DrawPolyline(canvas, RasterPen{PS_SOLID, width, kInk}, points.data(), static_cast<int>(points.size()));
            EXPECT_FALSE(Inked(s).empty());
            for (const auto& [x, y] : Inked(s)) ASSERT_TRUE(clip.contains(x, y)) << x << "," << y;
            // Cutting the changed box to the clip must leave it as it was, which means it lies
            // within the clip; tight bounds are not asked for here.
            EXPECT_EQ(Intersect(canvas.changed(), clip), canvas.changed());
        }
    }
}

// A slanted segment's body is its four corners filled by the scanline rule:
// the same pixels as the general filler of polygons gives them, for random
// pens, segments long and short, and clips cutting them anywhere.
TEST(WidePen, BodyFillsItsCornersAsThePolygonFillerDoes) {
    std::mt19937 rng(20);
    // Both ends are included: pick(2, 6) is 2 plus a remainder of 0 to 4. hi must not be below lo,
    // as hi = lo - 1 would divide by zero.
    auto pick = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); };
    constexpr int kW = 80, kH = 64;
    for (int round = 0; round < 4000; ++round) {
        const int width = round % 3 == 0 ? pick(2, 60) : pick(2, 6);
        // Odd rounds put the ends at most 4 pixels apart on either axis, so the pen is often wider
        // than the segment is long.
        const int reach = round % 2 ? 4 : 120;
        // Values in braces are evaluated from left to right, so the order of the draws, and with
        // it every round, is fixed by the seed.
        const Point32 a{pick(-20, kW + 20), pick(-20, kH + 20)};
        const Point32 b{a.x + pick(-reach, reach), a.y + pick(-reach, reach)};
        if (a.x == b.x || a.y == b.y) continue;  // bands of whole rows or columns
        const int cl = pick(-5, kW / 2), ct = pick(-5, kH / 2);
        // The clip may start up to 5 pixels outside the surface, run past its right or bottom
        // side, or be empty when pick gives 0.
        const Box clip = round % 4 == 0 ? Box{0, 0, kW, kH} : Box{cl, ct, cl + pick(0, kW), ct + pick(0, kH)};
        Surface body(kW, kH, kWhite), filled(kW, kH, kWhite);
        Canvas c1(body, clip), c2(filled, clip);
        RoundPen(width).fillSegmentBody(c1, a, b, kInk);
        const RoundPen::Offsets o = RoundPen::BodyOffsets(width, int64_t{b.x} - a.x, int64_t{b.y} - a.y);
        // The corners go round the body, along the plus side from a to b and back along the minus
        // side, so each one and the next, the last and the first included, bound an edge.
        const int64_t corners[4][2] = {{a.x + o.plusX, a.y + o.plusY},
                                       {b.x + o.plusX, b.y + o.plusY},
                                       {b.x + o.minusX, b.y + o.minusY},
                                       {a.x + o.minusX, a.y + o.minusY}};
        std::vector<platform::gdi::EdgeWalk> edges;
        for (int i = 0; i < 4; ++i) {
            const auto& p = corners[i];
            const auto& q = corners[(i + 1) % 4];
            // A level edge meets no scanline at a single x, so it has no crossing to give; the
            // edges at its ends bound the spans.
            if (p[1] != q[1]) edges.emplace_back(p[0], p[1], q[0], q[1]);
        }
        // A straight edge crosses a row at most once, so one slot for each edge is enough.
        std::vector<int64_t> crossings(edges.size());
        platform::gdi::shapes::SpanPainter painter(c2, kInk);
        platform::gdi::FillBetweenEdges(painter, std::span(edges), std::span(crossings));
        SCOPED_TRACE(testing::Message() << "round " << round << ": width " << width << ", " << a.x << "," << a.y
                                        << " to " << b.x << "," << b.y << ", clip " << clip.left << "," << clip.top
                                        << " " << clip.right << "," << clip.bottom);
        ASSERT_EQ(Inked(body), Inked(filled));
        ASSERT_TRUE(c1.changed() == c2.changed());
    }
}

TEST(WidePen, NegativeWidthsDrawAsTheirSize) { EXPECT_EQ(Draw(-3, {{4, 4}, {20, 9}}), Draw(3, {{4, 4}, {20, 9}})); }

}  // namespace
