// The opening transition driven tick by tick on a window record, as the
// saver window's timer would drive it.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/gdi/objects.h"
#include "platform/kernel.h"
#include "platform/kernel/faults.h"
#include "platform/user.h"
#include "platform/user/core/cursor.h"
#include "resources/resource_ids.h"
#include "saver/random.h"
#include "saver/transition.h"
#include "settings/settings_store.h"
#include "tests/support/fault_names.h"
#include "tests/support/saver_fixture.h"

namespace {

// Drives TransitionStep by hand and checks its return values, the traced GDI calls and the final
// pixels. The fixture writes the introType setting and seeds the random generator with 1, so the
// figures expected of the random effects are repeatable. A test writes its ini text first, then
// makes a window and ticks it, because the first tick reads the setting and keeps that choice for
// the run. The parameterised suites cover step counts, first drawing calls, the mapping of
// settings to effects, tiny areas and failing GDI calls. They share the global TransitionType and
// RandomState, which the transition code changes.
class TransitionTest : public SaverFixture {
protected:
    void SetUp() override {
        SaverFixture::SetUp();
        LoadString(AppInstance, IDS_SAVER_SECTION, SaverSectionName, sizeof SaverSectionName);
        LoadSaverTexts();
        SeedRandom(1);
    }
    void SetIntroType(const std::string& value) { WriteIni("[Screen Saver.Velkaris]\r\nintroType=" + value + "\r\n"); }
    // A child window at (x, y) of `parent`, drawing on its surface, traced
    // from now on.
    HWND ChildWindow(HWND parent, int x, int y, int width, int height) {
        // The record goes straight into the desktop's window table, without a window class or
        // CreateWindow. The rectangle's right and bottom edges are exclusive, so a 50 by 200 child
        // at (6, 6) gets 6, 6, 56, 206.
        auto& desktop = platform::TheDesktop();
        platform::Window record;
        record.style = WS_CHILD | WS_VISIBLE;
        record.parent = parent;
        record.rect = RECT{static_cast<SHORT>(x), static_cast<SHORT>(y), static_cast<SHORT>(x + width),
                           static_cast<SHORT>(y + height)};
        HWND child = desktop.windows().create(std::move(record));
        desktop.trace().setWindow(child);
        return child;
    }
    // Ticks until TransitionStep first returns false, that tick included.
    int TicksUntilFigures(HWND w) {
        // Ticks count from 1, so a window that has no transition gives 1, not 0. The bound turns a
        // transition that never ends into -1 instead of a hang; the longest one expected here
        // takes 386 ticks.
        for (int tick = 1; tick < 2000; ++tick)
            if (!TransitionStep(w)) return tick;
        return -1;
    }
};

// The drawing steps of each effect at each of three sizes.
struct StepsCase {
    // The value written as introType, which TransitionType must then equal. The table stays within
    // 0 to 13, so the remainder by 14 leaves it unchanged.
    int type;
    int steps640x480, steps800x600, steps1024x768;
};

// Some counts follow the size and others are fixed. Type 0 takes half the height (480 / 2 = 240),
// types 3 and 4 a quarter of it, types 5 and 6 an eighth of the width (640 / 8 = 80). Type 11 fits
// (height - 1) / 64 rounded down: 479 / 64 gives 7 and 767 / 64 gives 11. Type 13 has no drawing
// steps, so it goes straight to the fill.
const StepsCase kStepsCases[] = {
    {0, 240, 300, 384},  {1, 32, 32, 32},   {2, 128, 128, 128},  {3, 120, 150, 192}, {4, 120, 150, 192},
    {5, 80, 100, 128},   {6, 80, 100, 128}, {7, 127, 127, 127},  {8, 127, 127, 127}, {9, 127, 127, 127},
    {10, 127, 127, 127}, {11, 7, 9, 11},    {12, 384, 384, 384}, {13, 0, 0, 0},
};
const std::pair<int, int> kStepSizes[] = {{640, 480}, {800, 600}, {1024, 768}};

// The second parameter is an index into kStepSizes and, in the same order, into the three counts
// of a StepsCase. A new size therefore needs a new entry in both and a new index in the
// instantiation.
class DrawingStepsTest : public TransitionTest, public testing::WithParamInterface<std::tuple<StepsCase, int>> {};

TEST_P(DrawingStepsTest, PerEffectAndSize) {
    const StepsCase& c = std::get<0>(GetParam());
    const int s = std::get<1>(GetParam());
    const int expected[] = {c.steps640x480, c.steps800x600, c.steps1024x768};
    const auto [width, height] = kStepSizes[s];
    SetIntroType(std::to_string(c.type));
    // The window starts in a colour other than black, so the check for black pixels at the end
    // proves that the transition painted them.
    HWND w = MakeWindow(width, height, 0x336699);
    // Drawing steps, then one tick that ends and fills, then figures.
    EXPECT_EQ(TicksUntilFigures(w), expected[s] + 2);
    EXPECT_EQ(TransitionType, c.type);
    // The effects themselves must not use FillRect: the single call is the closing fill. Its text
    // is compared only up to the size, which leaves out whatever the trace writes after it.
    auto fills = Calls("FillRect");
    ASSERT_EQ(fills.size(), 1u);
    const std::string whole = "FillRect 0 0 " + std::to_string(width) + " " + std::to_string(height) + " ";
    EXPECT_EQ(fills[0].substr(0, whole.size()), whole);
    // Every pixel ends black, and nothing outlives the tick.
    const auto& px = SurfaceOf(w).pixels();
    EXPECT_TRUE(std::all_of(px.begin(), px.end(), [](auto p) { return p == 0; }));
    // Both counts are taken after the last tick, so a pen, brush or device context that a step
    // failed to release would show up here.
    EXPECT_EQ(platform::TheDesktop().gdiObjects().liveCreated(), 0u);
    EXPECT_EQ(platform::TheDesktop().dcs().count(), 0u);
}

std::string TypeAndSize(int type, std::pair<int, int> size) {
    return "Type" + std::to_string(type) + "At" + std::to_string(size.first) + "x" + std::to_string(size.second);
}

INSTANTIATE_TEST_SUITE_P(Effects, DrawingStepsTest,
                         testing::Combine(testing::ValuesIn(kStepsCases), testing::Values(0, 1, 2)),
                         [](const auto& info) {
                             // The name is built from both parameters, for example
                             // Type11At800x600, since gtest needs a unique name for each instance.
                             return TypeAndSize(std::get<0>(info.param).type, kStepSizes[std::get<1>(info.param)]);
                         });

struct FirstStepsCase {
    int type;
    // The kind of traced call to compare. An effect may make several kinds in one step, which is
    // why type 12 has a row for BitBlt and another for Rectangle.
    const char* call;
    std::vector<std::string> expected;
};

// The numbers depend on seed 1 and on the order in which an effect draws its random numbers; one
// more or one fewer draw changes them. Types 7 to 10 begin with the same 105-pixel square and
// differ in the raster operation at the end of the line. For type 12, a 46-pixel column moves down
// by 2, and the rectangle 519 0 565 2 covers the strip this uncovers.
const FirstStepsCase kFirstStepsCases[] = {
    {2, "Rectangle", {"Rectangle 243 318 348 423", "Rectangle 17 100 126 209", "Rectangle 252 53 354 155"}},
    {7, "BitBlt", {"BitBlt 236 369 105 105 243 318 0x00CC0020", "BitBlt 26 120 123 123 82 2 0x00CC0020"}},
    {8, "BitBlt", {"BitBlt 236 369 105 105 243 318 0x008800C6"}},
    {9, "BitBlt", {"BitBlt 236 369 105 105 243 318 0x00660046"}},
    {10, "BitBlt", {"BitBlt 236 369 105 105 243 318 0x00C000CA"}},
    {12, "BitBlt", {"BitBlt 519 2 46 478 519 0 0x00CC0020"}},
    {12, "Rectangle", {"Rectangle 519 0 565 2", "Rectangle 340 0 580 5"}},
};

class FirstStepsTest : public TransitionTest, public testing::WithParamInterface<FirstStepsCase> {};

TEST_P(FirstStepsTest, FromSeedOne) {
    const FirstStepsCase& c = GetParam();
    SetIntroType(std::to_string(c.type));
    HWND w = MakeWindow(640, 480);
    // One tick for each expected call, on the ground that a step makes at least one call of the
    // compared kind.
    for (size_t i = 0; i < c.expected.size(); ++i) TransitionStep(w);
    auto calls = Calls(c.call);
    // Cuts surplus calls, so that a step may make more than one. With fewer calls than expected
    // the list keeps its length and the comparison fails.
    calls.resize(std::min(calls.size(), c.expected.size()));
    EXPECT_EQ(calls, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Effects, FirstStepsTest, testing::ValuesIn(kFirstStepsCases),
                         [](const auto& info) { return "Type" + std::to_string(info.param.type) + info.param.call; });

TEST_F(TransitionTest, ShrinkTransfersAndFrames) {
    SetIntroType("11");
    HWND w = MakeWindow(640, 480, 0xFFFFFF);
    for (int tick = 1; tick <= 7; ++tick) EXPECT_TRUE(TransitionStep(w));
    auto blits = Calls("StretchBlt");
    ASSERT_EQ(blits.size(), 7u);
    // Each step shrinks the picture by 32 pixels on every side, and the source is the result of
    // the step before. Step 7 goes from inset 192 to inset 224: the width falls from 639 - 384 =
    // 255 to 639 - 448 = 191, the height from 95 to 31. Another step would need a negative height,
    // as 479 - 512 is below zero.
    EXPECT_EQ(blits[0], "StretchBlt 32 32 575 415 0 0 639 479 0x00CC0020");
    EXPECT_EQ(blits[6], "StretchBlt 224 224 191 31 192 192 255 95 0x00CC0020");
    // Each step draws 32 nested frames, one for each pixel of the border that the smaller picture
    // leaves uncovered.
    EXPECT_EQ(Calls("Rectangle").size(), 7u * 32u);
    EXPECT_EQ(Calls("FillRect").size(), 0u);
    EXPECT_TRUE(TransitionStep(w));  // tick 8: nothing of the effect, the black fill
    EXPECT_EQ(Calls("StretchBlt").size(), 7u);
    EXPECT_EQ(Calls("FillRect").size(), 1u);
    EXPECT_FALSE(TransitionStep(w));
}

TEST_F(TransitionTest, SlideDownAt640x350EndsWithANegativeTransfer) {
    SetIntroType("3");
    HWND w = MakeWindow(640, 350);
    // 350 is not a multiple of the 4-pixel step, so the count rounds up: 87 steps reach 348 and
    // the 88th goes past the bottom edge to 352. Its transfer height is 350 - 352 = -2, and its
    // rectangle also ends at 352.
    EXPECT_EQ(TicksUntilFigures(w), 88 + 2);
    auto blits = Calls("BitBlt");
    ASSERT_EQ(blits.size(), 88u);
    EXPECT_EQ(blits.front(), "BitBlt 0 4 640 346 0 0 0x00CC0020");
    EXPECT_EQ(blits.back(), "BitBlt 0 352 640 -2 0 348 0x00CC0020");
    EXPECT_EQ(Calls("Rectangle").back(), "Rectangle 0 348 640 352");
}

TEST_F(TransitionTest, ClosingFrames) {
    SetIntroType("0");
    HWND w = MakeWindow(640, 480);
    EXPECT_EQ(TicksUntilFigures(w), 242);
    auto frames = Calls("Rectangle");
    EXPECT_EQ(frames.front(), "Rectangle 0 0 640 480");
    // Frame n is inset by n on all sides. The 240th has inset 239, giving a right edge of 640 -
    // 239 = 401 and a bottom edge of 480 - 239 = 241.
    EXPECT_EQ(frames.back(), "Rectangle 239 239 401 241");
}

TEST_F(TransitionTest, GridOutlines) {
    SetIntroType("1");
    HWND w = MakeWindow(640, 480);
    TransitionStep(w);
    EXPECT_EQ(Calls("Rectangle").size(), 8u);  // insets 0, 32, ..., 224
    // Together with the first tick this makes 17 ticks, n = 0 to 16. At n = 16 the insets run 16,
    // 48, ..., 240, still eight of them, and the last frame has no height because 480 - 240 is 240
    // again. From n = 17 the eighth inset would be 241, past the middle, so seven are left.
    for (int n = 1; n <= 16; ++n) TransitionStep(w);
    auto grid = Calls("Rectangle");
    EXPECT_EQ(grid.size(), 17u * 8u);
    EXPECT_EQ(grid.back(), "Rectangle 240 240 400 240");
    TransitionStep(w);  // n = 17: insets 17, 49, ..., 209
    EXPECT_EQ(Calls("Rectangle").size(), 17u * 8u + 7u);
}

struct ChoiceCase {
    const char* name;
    const char* value;  // empty: no key at all
    // The expected TransitionType as an unsigned 16-bit value, so a negative remainder appears as
    // a large number: -4 is stored as 65532.
    WORD type;
    bool running;
    const char* written;  // what the key holds after the first tick
};

// The setting is read as a signed 16-bit number and reduced by a remainder that keeps its sign: 27
// gives 13, -15 gives -1, and 65522 is -14 and so gives 0. Three values are special: -1 or a
// missing key picks at random, -2 gives type 13, and -3 runs no transition.
const ChoiceCase kChoiceCases[] = {
    {"14", "14", 0, true, "14"},        {"27", "27", 13, true, "27"},
    {"13", "13", 13, true, "13"},       {"-14", "-14", 0, true, "-14"},
    {"-4", "-4", (WORD)-4, true, "-4"}, {"-15", "-15", (WORD)-1, true, "-15"},
    {"-2", "-2", 13, true, "-2"},       {"-3", "-3", 0, false, "-3"},
    {"absent", "", 13, true, "-1"},                                            // 41 % 14 = 13 from seed 1
    {"-1", "-1", 13, true, "-1"},       {"65522", "65522", 0, true, "65522"},  // the 16 bits of -14: the closing frame
};

class ChoiceTest : public TransitionTest, public testing::WithParamInterface<ChoiceCase> {};

TEST_P(ChoiceTest, FromIntroType) {
    const ChoiceCase& c = GetParam();
    if (*c.value) SetIntroType(c.value);
    else WriteIni("");
    HWND w = MakeWindow(640, 480, 0x808080);
    BOOL took = TransitionStep(w);
    WORD expectedType = c.type;
    EXPECT_EQ(TransitionType, expectedType);
    EXPECT_EQ(took, c.running ? TRUE : FALSE);
    // The key keeps the text it was given and not the reduced number: 27 stays 27 although type 13
    // runs. A missing key is the case in which the first tick writes one, with -1.
    EXPECT_NE(IniText().find(std::string("introType=") + c.written), std::string::npos);
    if (!c.running) {
        // No transition: no device context, nothing drawn.
        EXPECT_TRUE(Calls("GetDC").empty());
        EXPECT_EQ(SurfaceOf(w).at(0, 0), 0x808080u);
    }
    // The comparison is unsigned, so besides 13 it takes in 65532 and 65535, the remainders -4 and
    // -1. None of them has an effect to draw: the first tick fills the window and the second
    // already returns false.
    bool instantBlack = c.running && (expectedType > 12);
    if (instantBlack) {
        EXPECT_EQ(Calls("FillRect").size(), 1u);
        EXPECT_FALSE(TransitionStep(w));
    }
}

INSTANTIATE_TEST_SUITE_P(IntroTypes, ChoiceTest, testing::ValuesIn(kChoiceCases), testing_support::ByName());

TEST_F(TransitionTest, AbsentKeyIsWrittenOnceAndRandomDrawIsTheFirst) {
    HWND w = MakeWindow(640, 480);
    TransitionStep(w);
    EXPECT_NE(IniText().find("[Screen Saver.Velkaris]"), std::string::npos);
    EXPECT_NE(IniText().find("introType=-1"), std::string::npos);
    // One step of the linear congruential generator from seed 1 gives 2745024. Its upper 16 bits
    // are 41, the number behind type 13 in the table of choices.
    EXPECT_EQ(RandomState, 1u * 214013u + 2531011u);  // exactly one draw
    // Emptying the file between two ticks shows whether the second one reads or writes the setting
    // again. If it did, introType=-1 would come back.
    WriteIni("");
    TransitionStep(w);
    EXPECT_EQ(IniText(), "");  // chosen once per run
}

struct WithoutEffectCase {
    const char* name;
    const char* value;
    int ticksUntilFigures;
};

const WithoutEffectCase kWithoutEffectCases[] = {{"instant black", "-2", 2}, {"no transition", "-3", 1}};

class WithoutEffectTest : public TransitionTest, public testing::WithParamInterface<WithoutEffectCase> {};

TEST_P(WithoutEffectTest, WritesNothingAndDrawsNoNumber) {
    const WithoutEffectCase& c = GetParam();
    // A file as a user may have left it: CRLF lines, a comment, blanks.
    std::string text = "; set by hand\r\n[Screen Saver.Velkaris]\r\nintroType = VALUE\r\n\r\n[Other]\r\nx=1\r\n";
    // Only the value is replaced, so the blanks around the equals sign stay and the parser has to
    // cope with them. The same text is compared at the end, byte for byte.
    text.replace(text.find("VALUE"), 5, c.value);
    WriteIni(text);
    HWND w = MakeWindow(64, 48);
    // Taken after the window is made, so the comparison covers the ticks alone.
    const DWORD seeded = RandomState;
    EXPECT_EQ(TicksUntilFigures(w), c.ticksUntilFigures);
    // Once TransitionStep has returned false it must go on doing so, because the saver's timer
    // keeps calling it.
    for (int tick = 0; tick < 5; ++tick) EXPECT_FALSE(TransitionStep(w));
    EXPECT_EQ(RandomState, seeded);
    EXPECT_TRUE(Calls("WritePrivateProfileString").empty());
    EXPECT_EQ(IniText(), text);
}

INSTANTIATE_TEST_SUITE_P(IntroTypes, WithoutEffectTest, testing::ValuesIn(kWithoutEffectCases),
                         testing_support::ByName());

TEST_F(TransitionTest, CursorCountIsRestoredEveryTick) {
    SetIntroType("12");
    HWND w = MakeWindow(640, 480);
    SHORT before = platform::TheDesktop().cursor().displayCount();
    // Each tick hides the cursor while it draws and shows it again, which makes two ShowCursor
    // calls for each of the five ticks. An unbalanced pair would let the display count drift with
    // every tick.
    for (int i = 0; i < 5; ++i) {
        TransitionStep(w);
        EXPECT_EQ(platform::TheDesktop().cursor().displayCount(), before);
    }
    auto shows = Calls("ShowCursor");
    ASSERT_EQ(shows.size(), 10u);
    EXPECT_EQ(shows[0], "ShowCursor 0");
    EXPECT_EQ(shows[1], "ShowCursor 1");
}

// The window lies inside a larger one, on its surface: whatever an effect
// draws beyond the client area would show around it.
class SmallAreaTest : public TransitionTest,
                      public testing::WithParamInterface<std::tuple<int, std::pair<int, int>>> {};

TEST_P(SmallAreaTest, NeverDividesByZeroOrDrawsOutside) {
    constexpr int kMargin = 6;
    constexpr platform::gdi::Pixel kAround = 0x00FF00;
    const int type = std::get<0>(GetParam());
    const auto [wd, ht] = std::get<1>(GetParam());
    SetIntroType(std::to_string(type));
    HWND around = MakeWindow(wd + 2 * kMargin, ht + 2 * kMargin, kAround);
    HWND w = ChildWindow(around, kMargin, kMargin, wd, ht);
    // TicksUntilFigures gives -1 when the transition does not end, so a positive number shows that
    // it finishes even in an area of 0 by 0 pixels.
    EXPECT_GT(TicksUntilFigures(w), 0);
    const auto& surface = SurfaceOf(around);
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x) {
            // For an area of 0 by 0 this is false everywhere, and then the whole surface must keep
            // the surrounding colour.
            const bool inside = x >= kMargin && x < kMargin + wd && y >= kMargin && y < kMargin + ht;
            ASSERT_EQ(surface.at(x, y), inside ? 0u : kAround) << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Effects, SmallAreaTest,
                         testing::Combine(testing::Values(2, 7, 8, 9, 10, 12, 11, 3, 5, 0, 1),
                                          testing::Values(std::pair{1, 1}, std::pair{50, 200}, std::pair{127, 127},
                                                          std::pair{200, 64}, std::pair{0, 0}, std::pair{3, 1})),
                         [](const auto& info) {
                             return TypeAndSize(std::get<0>(info.param), std::get<1>(info.param));
                         });

// Squares shrink to fit: a 50-pixel-wide area gets 50-pixel squares.
TEST_F(TransitionTest, SquaresShrinkToANarrowArea) {
    SetIntroType("2");
    HWND w = MakeWindow(50, 200);
    TransitionStep(w);
    auto r = Calls("Rectangle");
    ASSERT_EQ(r.size(), 1u);
    // A 50-pixel square in a 50-pixel-wide area can only start at x = 0, whatever number is drawn.
    // The y position stays random and is not compared.
    EXPECT_EQ(r[0].substr(0, 12), "Rectangle 0 ");
}

// A step whose objects or device context fail still counts as a step: every
// effect ends after the same number of ticks.
class FailedObjectsTest : public TransitionTest, public testing::WithParamInterface<std::tuple<int, platform::Fault>> {
protected:
    // The ticks until figures in this instance, with the fault armed when given.
    int Ticks(std::optional<platform::Fault> fault) {
        SetIntroType(std::to_string(std::get<0>(GetParam())));
        HWND w = MakeWindow(320, 200, 0x336699);
        // Armed after the window exists, so that the fault strikes the ticks and not the making of
        // the window.
        if (fault) platform::TheDesktop().faults().arm(*fault);
        const int n = TicksUntilFigures(w);
        // Objects made before the failing call must still be released, even when the step could
        // not draw.
        EXPECT_EQ(platform::TheDesktop().gdiObjects().liveCreated(), 0u);
        return n;
    }
};

TEST_P(FailedObjectsTest, LeaveTheNumberOfSteps) {
    const int expected = Ticks(std::nullopt);
    // The choice of effect is kept for the whole run, so the second count needs a new instance to
    // start its transition from the beginning.
    FreshInstance();
    EXPECT_EQ(Ticks(std::get<1>(GetParam())), expected);
}

INSTANTIATE_TEST_SUITE_P(Faults, FailedObjectsTest,
                         testing::Combine(testing::Range(0, 13),
                                          testing::Values(platform::Fault::CreatePen, platform::Fault::CreateSolidBrush,
                                                          platform::Fault::CreateBrushIndirect,
                                                          platform::Fault::GetDC)),
                         [](const auto& info) {
                             return "Type" + std::to_string(std::get<0>(info.param)) + "Without" +
                                    FaultName(std::get<1>(info.param));
                         });

}  // namespace
