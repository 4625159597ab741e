// Rectangles, ellipses, polygons and box fills of the raster: the rules the
// reference's pictures follow (tests/data/oracle/shapes, compared whole by
// gdi_oracle_pictures_test), on tiny surfaces.
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "platform/gdi.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/raster_shapes.h"
#include "platform/gdi/wide_pen.h"

namespace {

using platform::gdi::Box;
using platform::gdi::Canvas;
using platform::gdi::Pixel;
using platform::gdi::Point32;
using platform::gdi::RasterBrush;
using platform::gdi::RasterPen;
using platform::gdi::Surface;

constexpr Pixel kWhite = 0xFFFFFF;
constexpr Pixel kInk = 0x123456;
constexpr Pixel kFill = 0xABCDEF;
using PixelSet = std::set<std::pair<int, int>>;

const RasterBrush kHollow{BS_NULL, 0, kFill};
const RasterBrush kSolid{BS_SOLID, 0, kFill};

PixelSet Painted(const Surface& s, Pixel colour) {
    PixelSet set;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.at(x, y) == colour) set.insert({x, y});
    return set;
}

PixelSet BoxPixels(int l, int t, int r, int b) {
    PixelSet set;
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x) set.insert({x, y});
    return set;
}

struct Drawn {
    PixelSet pen;
    PixelSet brush;
};

enum class Shape { Rectangle, Ellipse };

Drawn DrawShape(Shape shape, Box box, RasterPen pen, const RasterBrush& brush = kSolid, int size = 40) {
    Surface s(size, size, kWhite);
    Canvas canvas(s, Box{0, 0, size, size});
    pen.color = kInk;
    if (shape == Shape::Rectangle) platform::gdi::DrawRectangle(canvas, pen, brush, box);
    else platform::gdi::DrawEllipse(canvas, pen, brush, box);
    return Drawn{Painted(s, kInk), Painted(s, kFill)};
}

PixelSet Fill(Box box, const RasterBrush& brush = kSolid) {
    Surface s(24, 24, kWhite);
    Canvas canvas(s, Box{0, 0, 24, 24});
    platform::gdi::FillBox(canvas, brush, box);
    return Painted(s, brush.color);
}

TEST(FillRect, LeavesOutTheRightAndBottomEdgeAsGiven) {
    EXPECT_EQ(Fill(Box{2, 3, 6, 5}), BoxPixels(2, 3, 6, 5));
    // Given right to left or bottom to top, the edge given second stays out:
    // columns right + 1 .. left.
    EXPECT_EQ(Fill(Box{6, 5, 2, 3}), BoxPixels(3, 4, 7, 6));
    EXPECT_EQ(Fill(Box{6, 3, 2, 5}), BoxPixels(3, 3, 7, 5));
    EXPECT_TRUE(Fill(Box{4, 2, 4, 9}).empty());
    EXPECT_TRUE(Fill(Box{2, 3, 6, 5}, kHollow).empty());
    EXPECT_EQ(Fill(Box{-32768, 20, 32767, 32767}), BoxPixels(0, 20, 24, 24));
}

TEST(InvertRect, InvertsTheBoxFillRectWouldFill) {
    Surface s(16, 16, 0x00FF00);
    Canvas canvas(s, Box{0, 0, 16, 16});
    platform::gdi::InvertBox(canvas, Box{9, 7, 3, 2});
    EXPECT_EQ(Painted(s, 0xFF00FF), BoxPixels(4, 3, 10, 8));
    platform::gdi::InvertBox(canvas, Box{9, 7, 3, 2});
    EXPECT_EQ(Painted(s, 0x00FF00).size(), 256u);
}

// The six hatch patterns as the reference replayer paints them (a FillRect
// of a CreateBrushIndirect 2 COLOR HATCH brush from (3, 3)): '#' the brush's
// colour, '.' the background. Each is laid from the device origin, so pixel
// (x, y) shows the tile's (x & 7, y & 7).
const char* const kHatchTiles[6][8] = {
    {"........", "........", "........", "########", "........", "........", "........", "........"},
    {"....#...", "....#...", "....#...", "....#...", "....#...", "....#...", "....#...", "....#..."},
    {"#.......", ".#......", "..#.....", "...#....", "....#...", ".....#..", "......#.", ".......#"},
    {".......#", "......#.", ".....#..", "....#...", "...#....", "..#.....", ".#......", "#......."},
    {"....#...", "....#...", "....#...", "########", "....#...", "....#...", "....#...", "....#..."},
    {"#......#", ".#....#.", "..#..#..", "...##...", "...##...", "..#..#..", ".#....#.", "#......#"},
};

TEST(HatchedBrush, FillsAndPatternCopiesLayTheReferenceTilesFromTheDeviceOrigin) {
    constexpr Pixel kUntouched = 0x000000;
    const Box area{3, 3, 21, 19};
    // Hatch numbers past the six patterns paint solid, as on the reference.
    for (int hatch = HS_HORIZONTAL; hatch <= 7; ++hatch) {
        SCOPED_TRACE(testing::Message() << "hatch " << hatch);
        const RasterBrush brush{BS_HATCHED, hatch, kInk, kWhite};
        Surface filled(24, 24, kUntouched), copied(24, 24, kUntouched);
        Canvas fillCanvas(filled, Box{0, 0, 24, 24}), copyCanvas(copied, Box{0, 0, 24, 24});
        platform::gdi::FillBox(fillCanvas, brush, area);
        platform::gdi::BlitWithin(copyCanvas, area.left, area.top, area.width(), area.height(), 0, 0, 0x00F00021,
                                  brush);  // PATCOPY
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                const bool line = hatch > HS_DIAGCROSS || kHatchTiles[hatch][y & 7][x & 7] == '#';
                const Pixel want = !area.contains(x, y) ? kUntouched : line ? kInk : kWhite;
                ASSERT_EQ(filled.at(x, y), want) << "FillRect at " << x << "," << y;
                ASSERT_EQ(copied.at(x, y), want) << "PATCOPY at " << x << "," << y;
            }
    }
}

TEST(Rectangle, CosmeticOutlineCoversColumnsLeftToRightMinusOne) {
    const Drawn d = DrawShape(Shape::Rectangle, Box{12, 8, 2, 3}, RasterPen{PS_SOLID, 1});
    PixelSet outline = BoxPixels(2, 3, 12, 8);
    const PixelSet inside = BoxPixels(3, 4, 11, 7);
    for (const auto& p : inside) outline.erase(p);
    EXPECT_EQ(d.pen, outline);
    EXPECT_EQ(d.brush, inside);
    // Width 0 is width 1; one pixel draws nothing, a single row or column draws it.
    EXPECT_EQ(DrawShape(Shape::Rectangle, Box{2, 3, 12, 8}, RasterPen{PS_SOLID, 0}).pen, outline);
    EXPECT_TRUE(DrawShape(Shape::Rectangle, Box{5, 5, 6, 6}, RasterPen{PS_SOLID, 1}).pen.empty());
    EXPECT_EQ(DrawShape(Shape::Rectangle, Box{5, 5, 6, 9}, RasterPen{PS_SOLID, 1}).pen, BoxPixels(5, 5, 6, 9));
}

// The sides of a one-pixel outline are drawn together; a clip may cut
// either, both or only the rows. What is drawn is the whole outline inside
// the clip, and the changes noted are its bounds there.
TEST(Rectangle, ClippedCosmeticOutlineIsTheWholeOneInsideTheClip) {
    const Box frame{3, 2, 17, 15};
    Surface whole(20, 20, kWhite);
    Canvas all(whole, Box{0, 0, 20, 20});
    platform::gdi::DrawRectangle(all, RasterPen{PS_SOLID, 1, kInk}, kHollow, frame);
    for (const Box clip : {Box{5, 0, 20, 20}, Box{0, 0, 10, 20}, Box{0, 4, 20, 9}, Box{6, 0, 12, 20}}) {
        Surface s(20, 20, kWhite);
        Canvas canvas(s, clip);
        platform::gdi::DrawRectangle(canvas, RasterPen{PS_SOLID, 1, kInk}, kHollow, frame);
        PixelSet want;
        for (const auto& [x, y] : Painted(whole, kInk))
            if (clip.contains(x, y)) want.insert({x, y});
        EXPECT_EQ(Painted(s, kInk), want) << clip.left << "," << clip.top << "," << clip.right << "," << clip.bottom;
        EXPECT_EQ(canvas.changed(), platform::gdi::Intersect(Box{3, 2, 17, 15}, clip));
    }
}

TEST(Rectangle, ZeroWidthOrHeightDrawsNothingWhateverThePen) {
    for (int width : {1, 3, 8}) {
        const Drawn a = DrawShape(Shape::Rectangle, Box{5, 5, 5, 20}, RasterPen{PS_SOLID, width});
        const Drawn b = DrawShape(Shape::Rectangle, Box{5, 5, 20, 5}, RasterPen{PS_SOLID, width});
        EXPECT_TRUE(a.pen.empty() && a.brush.empty() && b.pen.empty() && b.brush.empty()) << width;
    }
}

TEST(Rectangle, WidePenCentresOnTheOutlineWithRoundCorners) {
    // Width 5 covers 2 pixels either side of the path; the corner is the pen's
    // round dot, which leaves out the outermost corner pixel.
    const Drawn d = DrawShape(Shape::Rectangle, Box{10, 10, 30, 25}, RasterPen{PS_SOLID, 5}, kHollow);
    PixelSet expected = BoxPixels(8, 8, 32, 27);
    for (const auto& p : BoxPixels(13, 13, 27, 22)) expected.erase(p);
    for (auto corner : {std::pair{8, 8}, std::pair{31, 8}, std::pair{8, 26}, std::pair{31, 26}}) expected.erase(corner);
    EXPECT_EQ(d.pen, expected);
}

TEST(Rectangle, NullPenFillsOnePixelLessOnTheRightAndBottom) {
    const Drawn d = DrawShape(Shape::Rectangle, Box{2, 3, 9, 7}, RasterPen{PS_NULL, 1});
    EXPECT_TRUE(d.pen.empty());
    EXPECT_EQ(d.brush, BoxPixels(2, 3, 8, 6));
}

TEST(Rectangle, InsideFramePenStaysInsideTheBox) {
    const Drawn d = DrawShape(Shape::Rectangle, Box{4, 4, 20, 16}, RasterPen{PS_INSIDEFRAME, 4}, kHollow);
    ASSERT_FALSE(d.pen.empty());
    for (const auto& [x, y] : d.pen) EXPECT_TRUE(x >= 4 && x < 20 && y >= 4 && y < 16) << x << "," << y;
    EXPECT_TRUE(d.pen.count({4, 8}) && d.pen.count({19, 8}) && d.pen.count({8, 4}) && d.pen.count({8, 15}));
    // Narrower than the pen, the frame turns inside out: as wide as the pen
    // twice over, less the box.
    const Drawn narrow = DrawShape(Shape::Rectangle, Box{10, 10, 11, 18}, RasterPen{PS_INSIDEFRAME, 5}, kHollow);
    EXPECT_TRUE(narrow.pen.count({6, 12}) && narrow.pen.count({14, 12}));
    EXPECT_FALSE(narrow.pen.count({5, 12}) || narrow.pen.count({15, 12}));
}

TEST(Rectangle, DashedOutlineRunsCounterClockwiseFromTheTopRight) {
    const Drawn d = DrawShape(Shape::Rectangle, Box{2, 2, 30, 20}, RasterPen{PS_DASH, 1}, kHollow);
    // 18 on, 6 off from (29, 2) leftwards: on at 29..12, off at 11..6, on again at 5..2.
    for (int x = 12; x <= 29; ++x) EXPECT_TRUE(d.pen.count({x, 2})) << x;
    for (int x = 6; x <= 11; ++x) EXPECT_FALSE(d.pen.count({x, 2})) << x;
    for (int x = 2; x <= 5; ++x) EXPECT_TRUE(d.pen.count({x, 2})) << x;
}

TEST(Ellipse, SmallEllipsesAsTheReferenceDrawsThem) {
    // 3 x 3 is a plus; 5 x 5 a square without its corners; 6 x 6 has its
    // corner pixels moved one in.
    const RasterPen pen{PS_SOLID, 1};
    EXPECT_EQ(DrawShape(Shape::Ellipse, Box{1, 1, 4, 4}, pen).pen, (PixelSet{{2, 1}, {1, 2}, {3, 2}, {2, 3}}));
    EXPECT_EQ(DrawShape(Shape::Ellipse, Box{1, 1, 4, 4}, pen).brush, (PixelSet{{2, 2}}));
    PixelSet five = BoxPixels(1, 1, 6, 6);
    for (const auto& p : BoxPixels(2, 2, 5, 5)) five.erase(p);
    for (auto c : {std::pair{1, 1}, std::pair{5, 1}, std::pair{1, 5}, std::pair{5, 5}}) five.erase(c);
    EXPECT_EQ(DrawShape(Shape::Ellipse, Box{1, 1, 6, 6}, pen, kHollow).pen, five);
    EXPECT_EQ(
        DrawShape(Shape::Ellipse, Box{0, 0, 6, 6}, pen, kHollow).pen,
        (PixelSet{{2, 0}, {3, 0}, {1, 1}, {4, 1}, {0, 2}, {5, 2}, {0, 3}, {5, 3}, {1, 4}, {4, 4}, {2, 5}, {3, 5}}));
}

TEST(Ellipse, LongThinEllipsesLoseTheirTips) {
    // The walk from the sides stops when the columns cross, before the top
    // and bottom rows of a 3 x 12 box.
    const Drawn d = DrawShape(Shape::Ellipse, Box{0, 0, 3, 12}, RasterPen{PS_SOLID, 1}, kHollow);
    PixelSet expected{{1, 1}, {1, 10}};
    for (int y = 2; y < 10; ++y) expected.insert({0, y}), expected.insert({2, y});
    EXPECT_EQ(d.pen, expected);
}

TEST(Ellipse, BoxesTwoPixelsThinAreRectangles) {
    for (Box box : {Box{3, 3, 5, 12}, Box{3, 3, 14, 4}, Box{2, 2, 3, 9}}) {
        for (int width : {1, 3}) {
            const Drawn e = DrawShape(Shape::Ellipse, box, RasterPen{PS_SOLID, width});
            const Drawn r = DrawShape(Shape::Rectangle, box, RasterPen{PS_SOLID, width});
            EXPECT_EQ(e.pen, r.pen);
            EXPECT_EQ(e.brush, r.brush);
        }
    }
    EXPECT_TRUE(DrawShape(Shape::Ellipse, Box{5, 5, 6, 6}, RasterPen{PS_SOLID, 1}).pen.empty());
    EXPECT_TRUE(DrawShape(Shape::Ellipse, Box{5, 5, 5, 20}, RasterPen{PS_SOLID, 4}).pen.empty());
}

TEST(Ellipse, WidePenPutsItsDotOnEveryPointAndFillsTheDiagonalSteps) {
    // The 3 x 3 outline is (11, 10), (10, 11), (12, 11), (11, 12); the
    // 2-pixel dot covers each point and the pixels up and left of it. The
    // steps from (10, 11) and (11, 12) down to the right add (9, 12) and
    // (12, 12), which no dot covers.
    const Drawn d = DrawShape(Shape::Ellipse, Box{10, 10, 13, 13}, RasterPen{PS_SOLID, 2}, kHollow);
    EXPECT_EQ(d.pen, (PixelSet{{10, 9},
                               {11, 9},
                               {9, 10},
                               {10, 10},
                               {11, 10},
                               {12, 10},
                               {9, 11},
                               {10, 11},
                               {11, 11},
                               {12, 11},
                               {9, 12},
                               {10, 12},
                               {11, 12},
                               {12, 12}}));
}

TEST(Ellipse, PenDotIsTheEllipseOfAWidthByWidthBox) {
    // The wide lines' dot and the ellipse walk are two derivations of one
    // shape: the dot of width w is the ellipse inscribed in a w x w box.
    for (int w = 3; w <= 200; ++w) {
        const platform::gdi::RoundPen pen(w);
        std::vector<std::pair<int64_t, int64_t>> rows(static_cast<size_t>(w), {INT64_MAX, INT64_MIN});
        const int64_t o = pen.dotTop();
        platform::gdi::shapes::WalkEllipse(o, o, o + w - 1, o + w - 1, [&](int, int64_t x, int64_t y) {
            auto& r = rows[static_cast<size_t>(y - o)];
            r.first = std::min(r.first, x);
            r.second = std::max(r.second, x + 1);
        });
        for (int i = 0; i < w; ++i) {
            ASSERT_EQ(pen.dotRows()[static_cast<size_t>(i)].left, rows[static_cast<size_t>(i)].first)
                << w << " row " << i;
            ASSERT_EQ(pen.dotRows()[static_cast<size_t>(i)].right, rows[static_cast<size_t>(i)].second)
                << w << " row " << i;
        }
    }
}

TEST(Shapes, FarBoxesAreClippedAndNoteOnlyWhatChanged) {
    Surface s(32, 32, kWhite);
    Canvas canvas(s, Box{4, 4, 28, 28});
    platform::gdi::DrawEllipse(canvas, RasterPen{PS_SOLID, 5, kInk}, kSolid, Box{-32768, -32768, 32767, 32767});
    platform::gdi::DrawRectangle(canvas, RasterPen{PS_SOLID, 9, kInk}, kHollow, Box{-32768, 10, 32767, 12});
    EXPECT_EQ(canvas.changed(), (Box{4, 4, 28, 28}));
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (x < 4 || x >= 28 || y < 4 || y >= 28) {
                ASSERT_EQ(s.at(x, y), kWhite) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(s.at(10, 11), kInk);
    EXPECT_EQ(s.at(10, 20), kFill);

    // Coordinates at the limits of int (a scaling mapping can give them).
    constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    Surface t(16, 16, kWhite);
    Canvas whole(t, Box{0, 0, 16, 16});
    platform::gdi::DrawRectangle(whole, RasterPen{PS_INSIDEFRAME, 7, kInk}, kSolid, Box{kMax, kMax, kMin, kMin});
    platform::gdi::DrawEllipse(whole, RasterPen{PS_INSIDEFRAME, 7, kInk}, kSolid, Box{kMax, 0, kMax - 5, 8});
    platform::gdi::InvertBox(whole, Box{kMax, 0, kMin, 1});
    EXPECT_EQ(Painted(t, kFill).size(), 16u * 15u);
    platform::gdi::FillBox(whole, kSolid, Box{kMin, 0, kMax, 16});
    EXPECT_EQ(Painted(t, kFill).size(), 256u);
}

// A wide pen's ellipse depends on the clip only where it is cut: drawn on a
// small surface it is the corner of the same ellipse on a large one, pens
// and boxes far larger than both included.
TEST(Ellipse, WidePensFarLargerThanTheSurfaceArePaintedAsWithin) {
    const struct {
        int width;
        Box box;
    } cases[] = {
        {32767, {-32768, -32768, 32767, 32767}},
        {32767, {10, 10, 30, 30}},
        {20001, {-30000, -12, 30000, 9}},
        {999, {-2000, 5, 1900, 700}},
        {300, {-700, -700, 700, 700}},
        {41, {-60, -10, 50, 44}},
        {7000, {200, -9000, 260, 9000}},
        {6, {-32768, 20, 32767, 21}},
        // Outlines that cross the small surface's edges, dot by dot.
        {2, {-30, -30, 35, 25}},
        {3, {-5, -40, 45, 28}},
        {5, {-61, 3, 39, 29}},
        {9, {-20, -7, 52, 41}},
    };
    for (const auto& c : cases) {
        for (int style : {PS_SOLID, PS_INSIDEFRAME}) {
            SCOPED_TRACE(testing::Message() << c.width << " " << style << " " << c.box.left << "," << c.box.top);
            // The small clip lies in the middle of the large one, so all four
            // of its edges cut the shape.
            constexpr int kDx = 180, kDy = 135;
            Surface small(400, 300, kWhite), large(400, 300, kWhite);
            const Box window{kDx, kDy, kDx + 40, kDy + 30};
            Canvas a(small, window), b(large, Box{0, 0, 400, 300});
            const RasterPen pen{style, c.width, kInk};
            const Box moved{c.box.left + kDx, c.box.top + kDy, c.box.right + kDx, c.box.bottom + kDy};
            platform::gdi::DrawEllipse(a, pen, kSolid, moved);
            platform::gdi::DrawEllipse(b, pen, kSolid, moved);
            for (int y = window.top; y < window.bottom; ++y)
                for (int x = window.left; x < window.right; ++x)
                    ASSERT_EQ(small.at(x, y), large.at(x, y)) << x << "," << y;
        }
    }
}

// The outline row by row paints what the outline dot by dot does (and so
// notes the same change): random pens up to the widest drawn by rows,
// boxes from a few pixels to larger than the surface, anywhere about it,
// and clips that cut them on any side.
TEST(Ellipse, OutlineByRowsPaintsWhatTheOutlineByPointsPaints) {
    using platform::gdi::shapes::DrawEllipseOutlineByPoints;
    using platform::gdi::shapes::DrawEllipseOutlineByRows;
    using platform::gdi::shapes::kRowByRowPenLimit;
    std::mt19937 rng(20);
    auto pick = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); };
    constexpr int kW = 96, kH = 80;
    for (int round = 0; round < 3000; ++round) {
        const int width = round % 4 == 0 ? pick(1, kRowByRowPenLimit) : pick(1, 9);
        const int x0 = pick(-60, kW + 20), y0 = pick(-60, kH + 20);
        const int big = round % 5 == 0 ? 300 : 60;
        const Box inclusive{x0, y0, x0 + pick(2, big), y0 + pick(2, big)};
        const int cl = pick(-5, kW / 2), ct = pick(-5, kH / 2);
        const Box clip = round % 3 == 0 ? Box{0, 0, kW, kH} : Box{cl, ct, cl + pick(0, kW), ct + pick(0, kH)};
        const platform::gdi::shapes::Outline outline{PS_SOLID, false, false, width, kInk};
        Surface byRows(kW, kH, kWhite), byPoints(kW, kH, kWhite);
        Canvas a(byRows, clip), b(byPoints, clip);
        DrawEllipseOutlineByRows(a, outline, inclusive);
        DrawEllipseOutlineByPoints(b, outline, inclusive);
        SCOPED_TRACE(testing::Message() << "round " << round << ": width " << width << ", box " << inclusive.left << ","
                                        << inclusive.top << " " << inclusive.right << "," << inclusive.bottom
                                        << ", clip " << clip.left << "," << clip.top << " " << clip.right << ","
                                        << clip.bottom);
        ASSERT_EQ(Painted(byRows, kInk), Painted(byPoints, kInk));
        ASSERT_TRUE(a.changed() == b.changed());
    }
}

PixelSet DrawPolygon(std::vector<Point32> points, RasterPen pen, const RasterBrush& brush = kSolid) {
    Surface s(24, 24, kWhite);
    Canvas canvas(s, Box{0, 0, 24, 24});
    pen.color = kInk;
    platform::gdi::DrawPolygon(canvas, pen, brush, points.data(), static_cast<int>(points.size()));
    return Painted(s, kFill);
}

TEST(Polygon, AlternateFillLeavesOutTheRightAndBottomEdges) {
    EXPECT_EQ(DrawPolygon({{2, 2}, {8, 2}, {8, 6}, {2, 6}}, RasterPen{PS_NULL, 1}), BoxPixels(2, 2, 8, 6));
    // Two overlapping boxes in one outline: where they overlap, the count is even.
    const PixelSet twice =
        DrawPolygon({{2, 2}, {10, 2}, {10, 10}, {6, 10}, {6, 6}, {14, 6}, {14, 14}, {2, 14}}, RasterPen{PS_NULL, 1});
    EXPECT_FALSE(twice.count({7, 7}));
    EXPECT_TRUE(twice.count({3, 3}) && twice.count({12, 12}));
    EXPECT_TRUE(DrawPolygon({{2, 2}, {9, 9}}, RasterPen{PS_NULL, 1}).empty());
}

}  // namespace
