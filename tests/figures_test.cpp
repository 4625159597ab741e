// The random source and the mirrored figures, from the real code, as traces.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "saver/figures.h"
#include "saver/random.h"
#include "settings/settings_store.h"
#include "tests/support/saver_fixture.h"

namespace {

// Fixes the first five numbers for three starts. State 1 without seeding must give the same run as
// seeding with 1, while seed 0 is a run of its own.
TEST(RandomSource, KnownSequences) {
    struct Case {
        bool seed;
        WORD value;
        SHORT expected[5];
    } cases[] = {
        {false, 0, {41, 18467, 6334, 26500, 19169}},  // unseeded state 1
        {true, 1, {41, 18467, 6334, 26500, 19169}},
        {true, 0, {38, 7719, 21238, 2437, 8855}},
    };
    for (const auto& c : cases) {
        // The state is global and each row moves it on, so every row starts again from 1.
        RandomState = 1;
        if (c.seed) SeedRandom(c.value);
        for (SHORT e : c.expected) EXPECT_EQ(NextRandom(), e);
    }
}

TEST(RandomSource, SeedKeepsOnlySixteenBitsAndResultsStayInRange) {
    // The high half is filled beforehand: a seed that replaced just the low 16 bits would leave
    // 0xDEAD0007 here.
    RandomState = 0xDEADBEEF;
    SeedRandom(7);
    EXPECT_EQ(RandomState, 7u);
    for (int i = 0; i < 100000; ++i) {
        SHORT v = NextRandom();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 32767);
    }
}

// Puts the global figure state at a known start: a limit of 1000 keeps the clearing out of the
// short runs, and seed 1 makes their traces repeatable.
class FiguresTest : public SaverFixture {
protected:
    void SetUp() override {
        SaverFixture::SetUp();
        UsedObjectsSetting = 1000;
        FigureCount = 0;
        SeedRandom(1);
    }
};

TEST_F(FiguresTest, FirstBatchFromSeedOneAt640x480) {
    HWND w = MakeWindow(640, 480);
    DrawFigureBatch(w);
    EXPECT_EQ(FigureCount, 2);
    // Two figures, each with one pen and four mirrored polylines. From the point 581 17 come 59 =
    // 640 - 581 and 463 = 480 - 17.
    const std::vector<std::string> expected = {
        "# surface 640 480",
        "GetDC",
        "CreatePen 0 5 0x0084BE23 -> h@",
        "SelectObject h@ -> h@",
        "Polyline 2 581 17 40 414",
        "Polyline 2 59 17 600 414",
        "Polyline 2 59 463 600 66",
        "Polyline 2 581 463 40 66",
        "SelectObject h@ -> h@",
        "DeleteObject h@",
        "CreatePen 0 3 0x00F1F149 -> h@",
        "SelectObject h@ -> h@",
        "Polyline 4 491 109 404 17 308 164 491 109",
        "Polyline 4 149 109 236 17 332 164 149 109",
        "Polyline 4 149 371 236 463 332 316 149 371",
        "Polyline 4 491 371 404 463 308 316 491 371",
        "SelectObject h@ -> h@",
        "DeleteObject h@",
        "ReleaseDC",
    };
    // Handle numbers are the platform's; compare everything else.
    std::vector<std::string> actual;
    for (std::string line : TraceLines()) {
        for (size_t p = line.find('h'); p != std::string::npos; p = line.find('h', p + 1))
            if (p + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[p + 1]))) {
                size_t e = p + 1;
                while (e < line.size() && std::isdigit(static_cast<unsigned char>(line[e]))) ++e;
                line.replace(p + 1, e - p - 1, 1, '@');
            }
        actual.push_back(line);
    }
    EXPECT_EQ(actual, expected);
}

TEST_F(FiguresTest, SecondBatchHoldsTheEllipseOfTheExample) {
    HWND w = MakeWindow(640, 480);
    DrawFigureBatch(w);
    DrawFigureBatch(w);
    EXPECT_EQ(FigureCount, 7);
    auto ellipses = Calls("Ellipse");
    ASSERT_GE(ellipses.size(), 4u);
    // The mirror swaps the sides of a box: 369 to 512 becomes 640 - 512 = 128 to 640 - 369 = 271,
    // so left stays below right.
    EXPECT_EQ(ellipses[0], "Ellipse 369 274 512 280");
    EXPECT_EQ(ellipses[1], "Ellipse 128 274 271 280");
    EXPECT_EQ(ellipses[2], "Ellipse 128 200 271 206");
    EXPECT_EQ(ellipses[3], "Ellipse 369 200 512 206");
    // red 18, green 77, blue 200, width 3
    auto pens = Calls("CreatePen");
    // The pen's colour has red in the lowest byte, so blue 200, green 77 and red 18 read C8, 4D,
    // 12. The handle after the arrow is left out.
    EXPECT_TRUE(std::any_of(pens.begin(), pens.end(),
                            [](const std::string& p) { return p.rfind("CreatePen 0 3 0x00C84D12 ->", 0) == 0; }));
    // Each rectangle or ellipse is drawn with a hollow brush, deleted after use.
    EXPECT_EQ(Calls("CreateBrushIndirect").size(), Calls("CreateBrushIndirect 1 0x00000000 4").size());
}

struct ClearCase {
    const char* name;
    SHORT usedObjects;
    int batches;
    int expectedClears;
};

// With limit 5 the count is 2 after one batch and 7 after two, so the third batch clears. With
// limit 0 even the first batch clears, at a count of 0.
const ClearCase kClearCases[] = {
    {"the batch that passes the limit", 5, 2, 0},  // 2 + 5 = 7 figures, no clear yet
    {"the third batch clears first", 5, 3, 1},
    {"0 clears every batch", 0, 4, 4},  // 0 or below: every batch clears
    {"below 0 clears every batch", -3, 3, 3},
};

class ClearTest : public FiguresTest, public testing::WithParamInterface<ClearCase> {};

TEST_P(ClearTest, ComesAtTheStartOfTheBatchAfterTheLimit) {
    const ClearCase& c = GetParam();
    HWND w = MakeWindow(640, 480);
    UsedObjectsSetting = c.usedObjects;
    for (int i = 0; i < c.batches; ++i) DrawFigureBatch(w);
    auto fills = Calls("FillRect");
    EXPECT_EQ(static_cast<int>(fills.size()), c.expectedClears);
    for (const auto& f : fills) EXPECT_EQ(f.substr(0, 21), "FillRect 0 0 640 480 ");
    if (c.expectedClears > 0) {
        // The clear comes right after the batch's GetDC, its own figures
        // follow it, and the count is the number of figures since then.
        const auto& lines = TraceLines();
        // The search runs backwards, so last + 1 is the line before the clear and last + 2 the one
        // before that.
        auto last = std::find_if(lines.rbegin(), lines.rend(),
                                 [](const std::string& l) { return l.rfind("FillRect", 0) == 0; });
        ASSERT_NE(last, lines.rend());
        EXPECT_EQ((last + 1)->rfind("GetStockObject 4 ->", 0), 0u);
        EXPECT_EQ(*(last + 2), "GetDC");
        // The range from rbegin to last holds the lines after the clear; a figure makes one pen,
        // so pens count figures.
        int figuresAfter = static_cast<int>(
            std::count_if(lines.rbegin(), last, [](const std::string& l) { return l.rfind("CreatePen", 0) == 0; }));
        EXPECT_EQ(FigureCount, figuresAfter);
        // In each row with a clear the last batch clears, so the count is that of one batch.
        EXPECT_GE(FigureCount, 1);
        EXPECT_LE(FigureCount, 5);
    }
}

INSTANTIATE_TEST_SUITE_P(UsedObjects, ClearTest, testing::ValuesIn(kClearCases), testing_support::ByName());

// Replays the trace with two sets, the handles made and not yet deleted and those of them now
// selected, and checks them as the calls go by.
TEST_F(FiguresTest, PensAndBrushesNeverOutliveTheirFigure) {
    HWND w = MakeWindow(800, 600);
    for (int i = 0; i < 200; ++i) DrawFigureBatch(w);
    // Every pen and brush is selected out and deleted before the next
    // figure's pen is made, and none is left when the context is released.
    std::set<std::string> made, selected;
    int figures = 0, brushes = 0;
    for (const std::string& line : TraceLines()) {
        std::istringstream words(line);
        std::string call, object;
        words >> call >> object;
        // For SelectObject h5 -> h2, object is h5 and result is h2, the one that was selected
        // before.
        const size_t arrow = line.find(" -> ");
        const std::string result = arrow == std::string::npos ? "" : line.substr(arrow + 4);
        if (call == "CreatePen") {
            ASSERT_TRUE(made.empty()) << "figure " << figures << " left " << *made.begin();
            ++figures;
        }
        if (call == "CreatePen" || call == "CreateBrushIndirect") made.insert(result);
        brushes += call == "CreateBrushIndirect";
        if (call == "SelectObject") {
            // The object given back has just been pushed out. Handles not made in this trace, such
            // as stock objects, are not tracked.
            selected.erase(result);
            if (made.count(object)) selected.insert(object);
        }
        if (call == "DeleteObject") {
            ASSERT_FALSE(selected.count(object)) << line << " while selected";
            made.erase(object);
        }
        if (call == "ReleaseDC") {
            ASSERT_TRUE(made.empty());
        }
    }
    // At least a figure a batch, and some brushes: otherwise the checks above would have had
    // nothing to check.
    EXPECT_GE(figures, 200);
    EXPECT_GT(brushes, 0);
    EXPECT_EQ(platform::TheDesktop().gdiObjects().liveCreated(), 0u);
    EXPECT_EQ(platform::TheDesktop().dcs().count(), 0u);
}

TEST_F(FiguresTest, EveryCoordinateStaysWithinZeroToSizeAndImagesMirror) {
    HWND w = MakeWindow(320, 200);
    for (int i = 0; i < 100; ++i) DrawFigureBatch(w);
    // Drops the call's name and reads numbers up to the first word that is none.
    auto parse = [](const std::string& line) {
        std::vector<int> v;
        std::istringstream in(line.substr(line.find(' ') + 1));
        int x;
        while (in >> x) v.push_back(x);
        return v;
    };
    auto boxes = Calls("Rectangle");
    auto ellipses = Calls("Ellipse");
    boxes.insert(boxes.end(), ellipses.begin(), ellipses.end());
    ASSERT_FALSE(boxes.empty());
    for (const auto& b : boxes) {
        auto v = parse(b);
        ASSERT_EQ(v.size(), 4u);
        EXPECT_TRUE(0 <= v[0] && v[0] <= v[2] && v[2] <= 320) << b;
        EXPECT_TRUE(0 <= v[1] && v[1] <= v[3] && v[3] <= 200) << b;
    }
    auto lines = Calls("Polyline");
    ASSERT_EQ(lines.size() % 4, 0u);
    // Four lines belong to one figure: as drawn, mirrored left to right, mirrored both ways,
    // mirrored top to bottom. The point 100 50 gives 220 50, 220 150 and 100 150.
    for (size_t i = 0; i < lines.size(); i += 4) {
        auto a = parse(lines[i]), b = parse(lines[i + 1]), c = parse(lines[i + 2]), d = parse(lines[i + 3]);
        // Index 0 is the number of points, so x stands at the odd indexes and y at the even ones
        // after it.
        for (size_t k = 1; k < a.size(); k += 2) {
            EXPECT_EQ(b[k], 320 - a[k]);
            EXPECT_EQ(b[k + 1], a[k + 1]);
            EXPECT_EQ(c[k], 320 - a[k]);
            EXPECT_EQ(c[k + 1], 200 - a[k + 1]);
            EXPECT_EQ(d[k], a[k]);
            EXPECT_EQ(d[k + 1], 200 - a[k + 1]);
        }
    }
}

}  // namespace
