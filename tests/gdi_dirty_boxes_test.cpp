// What drawing notes as changed for presenting: the pixels a figure touches,
// not its bounding box, and every changed pixel covered.
#include <gtest/gtest.h>

#include "platform/gdi.h"
#include "platform/gdi/dirty_boxes.h"
#include "platform/desktop.h"
#include "platform/user/window_table.h"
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
    };
    const Case cases[] = {
        {"a box inside a tile is itself", {{3, 4, 9, 7}}, {{3, 4, 9, 7}}},
        {"two in a tile make their bounds", {{1, 1, 2, 2}, {10, 12, 12, 14}}, {{1, 1, 12, 14}}},
        {"a box across tiles is one box", {{5, 5, 60, 40}}, {{5, 5, 60, 40}}},
        {"tiles apart stay apart", {{0, 0, 4, 4}, {40, 0, 44, 4}}, {{0, 0, 4, 4}, {40, 0, 44, 4}}},
        {"a part left of or above the corner is dropped", {{-5, -5, 3, 3}}, {{0, 0, 3, 3}}},
        {"nothing", {{5, 5, 5, 9}}, {}},
    };
    for (const Case& c : cases) {
        gdi::DirtyBoxes d;
        for (const gdi::Box& b : c.added) d.add(b);
        EXPECT_EQ(d.boxes(), c.expected) << c.what;
        EXPECT_EQ(d.empty(), c.expected.empty()) << c.what;
        d.clear();
        EXPECT_TRUE(d.empty()) << c.what;
        EXPECT_TRUE(d.boxes().empty()) << c.what;
    }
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

    const std::vector<gdi::Box> changed = platform::TheDesktop().windows().find(w)->changed.boxes();
    EXPECT_LT(Area(changed), kWidth * kHeight / 8);
    const gdi::Surface& after = SurfaceOf(w);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (after.at(x, y) != before.at(x, y)) {
                ASSERT_TRUE(Covered(changed, x, y)) << x << "," << y;
            }
}

}  // namespace
