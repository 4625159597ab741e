// What drawing notes as changed for presenting: the pixels a figure touches,
// not its bounding box, and every changed pixel covered.
#include <gtest/gtest.h>

#include "platform/gdi.h"
#include "platform/gdi/dirty_boxes.h"
#include "platform/api/desktop.h"
#include "platform/user/core/window_tree.h"
#include "tests/support/user_fixture.h"

namespace gdi = platform::gdi;

namespace {

long Area(const std::vector<gdi::Box>& boxes) {
    long area = 0;
    for (const gdi::Box& b : boxes) area += static_cast<long>(b.width()) * b.height();
    return area;
}

bool Covered(const std::vector<gdi::Box>& boxes, int x, int y) {
    for (const gdi::Box& b : boxes)
        if (b.contains(x, y)) return true;
    return false;
}

TEST(DirtyBoxes, HandsOutTheChangedTilesAsFewBoxes) {
    struct Case {
        const char* what;
        std::vector<gdi::Box> added;
        std::vector<gdi::Box> expected;
        gdi::Box within{0, 0, 300, 100};
    };
    const Case cases[] = {
        {"a box inside a tile is its tile", {{3, 4, 9, 7}}, {{0, 0, 16, 16}}},
        {"two in a tile make one", {{1, 1, 2, 2}, {10, 12, 12, 14}}, {{0, 0, 16, 16}}},
        {"a box across tiles is one box", {{5, 5, 60, 40}}, {{0, 0, 64, 48}}},
        {"tiles apart stay apart", {{0, 0, 4, 4}, {40, 0, 44, 4}}, {{0, 0, 16, 16}, {32, 0, 48, 16}}},
        {"a tile below of other columns starts a box",
         {{0, 0, 4, 4}, {0, 16, 20, 20}},
         {{0, 0, 16, 16}, {0, 16, 32, 32}}},
        {"rows of the same columns make one box, a gap ends it",
         {{16, 0, 20, 40}, {16, 70, 20, 71}},
         {{16, 0, 32, 48}, {16, 64, 32, 80}}},
        {"a run across a word of marks", {{1000, 0, 1100, 1}}, {{992, 0, 1104, 16}}, {0, 0, 2000, 100}},
        {"a part left of or above the corner is dropped", {{-5, -5, 3, 3}}, {{0, 0, 16, 16}}},
        {"boxes are cut to the surface", {{290, 90, 300, 100}}, {{288, 80, 300, 100}}},
        {"nothing", {{5, 5, 5, 9}}, {}},
    };
    for (const Case& c : cases) {
        gdi::DirtyBoxes d;
        for (const gdi::Box& b : c.added) d.add(b);
        EXPECT_EQ(d.boxes(c.within), c.expected) << c.what;
        d.clear();
        EXPECT_TRUE(d.empty()) << c.what;
        EXPECT_TRUE(d.boxes(c.within).empty()) << c.what;
    }
}

TEST(DirtyBoxes, SpansMarkTheirTilesAndAMovedCopyLandsInTheTilesItCovers) {
    gdi::DirtyBoxes d;
    for (int y = 0; y < 40; ++y) d.addSpan(y, 30, 34);  // tiles 1 and 2 of rows 0 to 2
    d.addSpan(5, 100, 101);
    EXPECT_EQ(d.boxes(gdi::Box{0, 0, 200, 200}), (std::vector<gdi::Box>{{16, 0, 48, 48}, {96, 0, 112, 16}}));
    d.clear();
    d.addSpan(5, 30, 34);  // again after a clear
    EXPECT_EQ(d.boxes(gdi::Box{0, 0, 200, 200}), (std::vector<gdi::Box>{{16, 0, 48, 16}}));

    // Moved by a part of a tile, a tile lands on the four it overlaps; what
    // lies outside `within` stays out.
    gdi::DirtyBoxes screen;
    screen.addMoved(d, gdi::Box{0, 0, 40, 10}, 8, 8);
    EXPECT_EQ(screen.boxes(gdi::Box{0, 0, 200, 200}), (std::vector<gdi::Box>{{16, 0, 48, 32}}));
}

class DrawnChanges : public user_testing::UserFixture {};

TEST_F(DrawnChanges, AMirroredDiagonalCountsAsThePixelsItTouches) {
    constexpr int kWidth = 640, kHeight = 480;
    HWND w = Popup(0, 0, kWidth, kHeight);
    Pump();
    const gdi::Surface before = SurfaceOf(w);
    HDC dc = GetDC(w);
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(200, 40, 90));
    HGDIOBJ old = SelectObject(dc, pen);
    // A line and its mirror image: together their bounds are the whole window.
    MoveTo(dc, 10, 10);
    LineTo(dc, 630, 470);
    MoveTo(dc, 630, 10);
    LineTo(dc, 10, 470);
    SelectObject(dc, old);
    DeleteObject(pen);
    ReleaseDC(w, dc);

    const std::vector<gdi::Box> changed =
        platform::TheDesktop().windows().find(w)->changed.boxes(gdi::Box{0, 0, kWidth, kHeight});
    EXPECT_LT(Area(changed), kWidth * kHeight / 8);
    const gdi::Surface& after = SurfaceOf(w);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (after.at(x, y) != before.at(x, y)) {
                ASSERT_TRUE(Covered(changed, x, y)) << x << "," << y;
            }
}

}  // namespace
