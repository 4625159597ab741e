// The opening transition driven tick by tick on a window record, as the
// saver window's timer would drive it.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "platform/gdi/objects.h"
#include "platform/kernel.h"
#include "platform/kernel/faults.h"
#include "platform/user.h"
#include "platform/user/core/cursor.h"
#include "resources/resource_ids.h"
#include "saver/random.h"
#include "saver/transition.h"
#include "settings/settings_store.h"
#include "tests/support/saver_fixture.h"

namespace {

class TransitionTest : public SaverFixture {
protected:
    void SetUp() override {
        SaverFixture::SetUp();
        LoadString(AppInstance, IDS_SAVER_SECTION, SaverSectionName, sizeof SaverSectionName);
        LoadSaverTexts();
        SeedRandom(1);
    }
    void SetIntroType(const std::string& value) {
        WriteIni("[Screen Saver.Velkaris]\r\nintroType=" + value + "\r\n");
    }
    // A child window at (x, y) of `parent`, drawing on its surface, traced
    // from now on.
    HWND ChildWindow(HWND parent, int x, int y, int width, int height) {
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
        for (int tick = 1; tick < 2000; ++tick)
            if (!TransitionStep(w)) return tick;
        return -1;
    }
};

TEST_F(TransitionTest, DrawingStepsPerEffectAndSize) {
    struct Case {
        int type;
        int steps640x480, steps800x600, steps1024x768;
    } cases[] = {
        {0, 240, 300, 384}, {1, 32, 32, 32},    {2, 128, 128, 128}, {3, 120, 150, 192},
        {4, 120, 150, 192}, {5, 80, 100, 128},  {6, 80, 100, 128},  {7, 127, 127, 127},
        {8, 127, 127, 127}, {9, 127, 127, 127}, {10, 127, 127, 127}, {11, 7, 9, 11},
        {12, 384, 384, 384}, {13, 0, 0, 0},
    };
    const std::pair<int, int> sizes[] = {{640, 480}, {800, 600}, {1024, 768}};
    for (const auto& c : cases) {
        const int expected[] = {c.steps640x480, c.steps800x600, c.steps1024x768};
        for (int s = 0; s < 3; ++s) {
            const auto [width, height] = sizes[s];
            SCOPED_TRACE(testing::Message() << "type " << c.type << " at " << width << "x" << height);
            FreshInstance();
            SetIntroType(std::to_string(c.type));
            HWND w = MakeWindow(width, height, 0x336699);
            // Drawing steps, then one tick that ends and fills, then figures.
            EXPECT_EQ(TicksUntilFigures(w), expected[s] + 2);
            EXPECT_EQ(TransitionType, c.type);
            auto fills = Calls("FillRect");
            ASSERT_EQ(fills.size(), 1u);
            const std::string whole = "FillRect 0 0 " + std::to_string(width) + " " + std::to_string(height) + " ";
            EXPECT_EQ(fills[0].substr(0, whole.size()), whole);
            // Every pixel ends black, and nothing outlives the tick.
            const auto& px = SurfaceOf(w).pixels();
            EXPECT_TRUE(std::all_of(px.begin(), px.end(), [](auto p) { return p == 0; }));
            EXPECT_EQ(platform::TheDesktop().gdiObjects().liveCreated(), 0u);
            EXPECT_EQ(platform::TheDesktop().dcs().count(), 0u);
        }
    }
}

TEST_F(TransitionTest, FirstStepsFromSeedOne) {
    struct Case {
        int type;
        std::string call;
        std::vector<std::string> expected;
    } cases[] = {
        {2, "Rectangle", {"Rectangle 243 318 348 423", "Rectangle 17 100 126 209", "Rectangle 252 53 354 155"}},
        {7, "BitBlt", {"BitBlt 236 369 105 105 243 318 0x00CC0020", "BitBlt 26 120 123 123 82 2 0x00CC0020"}},
        {8, "BitBlt", {"BitBlt 236 369 105 105 243 318 0x008800C6"}},
        {9, "BitBlt", {"BitBlt 236 369 105 105 243 318 0x00660046"}},
        {10, "BitBlt", {"BitBlt 236 369 105 105 243 318 0x00C000CA"}},
        {12, "BitBlt", {"BitBlt 519 2 46 478 519 0 0x00CC0020"}},
        {12, "Rectangle", {"Rectangle 519 0 565 2", "Rectangle 340 0 580 5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        FreshInstance();
        SetIntroType(std::to_string(c.type));
        HWND w = MakeWindow(640, 480);
        for (size_t i = 0; i < c.expected.size(); ++i) TransitionStep(w);
        auto calls = Calls(c.call);
        calls.resize(std::min(calls.size(), c.expected.size()));
        EXPECT_EQ(calls, c.expected);
    }
}

TEST_F(TransitionTest, ShrinkTransfersAndFrames) {
    SetIntroType("11");
    HWND w = MakeWindow(640, 480, 0xFFFFFF);
    for (int tick = 1; tick <= 7; ++tick) EXPECT_TRUE(TransitionStep(w));
    auto blits = Calls("StretchBlt");
    ASSERT_EQ(blits.size(), 7u);
    EXPECT_EQ(blits[0], "StretchBlt 32 32 575 415 0 0 639 479 0x00CC0020");
    EXPECT_EQ(blits[6], "StretchBlt 224 224 191 31 192 192 255 95 0x00CC0020");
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
    EXPECT_EQ(TicksUntilFigures(w), 88 + 2);
    auto blits = Calls("BitBlt");
    ASSERT_EQ(blits.size(), 88u);
    EXPECT_EQ(blits.front(), "BitBlt 0 4 640 346 0 0 0x00CC0020");
    EXPECT_EQ(blits.back(), "BitBlt 0 352 640 -2 0 348 0x00CC0020");
    EXPECT_EQ(Calls("Rectangle").back(), "Rectangle 0 348 640 352");
}

TEST_F(TransitionTest, ClosingFramesAndGridOutlines) {
    SetIntroType("0");
    HWND w = MakeWindow(640, 480);
    EXPECT_EQ(TicksUntilFigures(w), 242);
    auto frames = Calls("Rectangle");
    EXPECT_EQ(frames.front(), "Rectangle 0 0 640 480");
    EXPECT_EQ(frames.back(), "Rectangle 239 239 401 241");

    FreshInstance();
    SetIntroType("1");
    w = MakeWindow(640, 480);
    TransitionStep(w);
    EXPECT_EQ(Calls("Rectangle").size(), 8u);  // insets 0, 32, ..., 224
    for (int n = 1; n <= 16; ++n) TransitionStep(w);
    auto grid = Calls("Rectangle");
    EXPECT_EQ(grid.size(), 17u * 8u);
    EXPECT_EQ(grid.back(), "Rectangle 240 240 400 240");
    TransitionStep(w);  // n = 17: insets 17, 49, ..., 209
    EXPECT_EQ(Calls("Rectangle").size(), 17u * 8u + 7u);
}

TEST_F(TransitionTest, ChoiceFromIntroType) {
    struct Case {
        std::string value;  // empty: no key at all
        WORD type;
        bool running;
        const char* written;  // what the key holds after the first tick
    } cases[] = {
        {"14", 0, true, "14"},        {"27", 13, true, "27"},   {"13", 13, true, "13"},
        {"-14", 0, true, "-14"},      {"-4", (WORD)-4, true, "-4"},
        {"-15", (WORD)-1, true, "-15"}, {"-2", 13, true, "-2"}, {"-3", 0, false, "-3"},
        {"", 13, true, "-1"},  // 41 % 14 = 13 from seed 1
        {"-1", 13, true, "-1"},
        {"65522", 0, true, "65522"},  // the 16 bits of -14: the closing frame
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("introType " + (c.value.empty() ? std::string("absent") : c.value));
        FreshInstance();
        if (c.value.empty()) WriteIni("");
        else SetIntroType(c.value);
        HWND w = MakeWindow(640, 480, 0x808080);
        BOOL took = TransitionStep(w);
        WORD expectedType = c.type;
        EXPECT_EQ(TransitionType, expectedType);
        EXPECT_EQ(took, c.running ? TRUE : FALSE);
        EXPECT_NE(IniText().find(std::string("introType=") + c.written), std::string::npos);
        if (!c.running) {
            // No transition: no device context, nothing drawn.
            EXPECT_TRUE(Calls("GetDC").empty());
            EXPECT_EQ(SurfaceOf(w).at(0, 0), 0x808080u);
        }
        bool instantBlack = c.running && (expectedType > 12);
        if (instantBlack) {
            EXPECT_EQ(Calls("FillRect").size(), 1u);
            EXPECT_FALSE(TransitionStep(w));
        }
    }
}

TEST_F(TransitionTest, AbsentKeyIsWrittenOnceAndRandomDrawIsTheFirst) {
    HWND w = MakeWindow(640, 480);
    TransitionStep(w);
    EXPECT_NE(IniText().find("[Screen Saver.Velkaris]"), std::string::npos);
    EXPECT_NE(IniText().find("introType=-1"), std::string::npos);
    EXPECT_EQ(RandomState, 1u * 214013u + 2531011u);  // exactly one draw
    WriteIni("");
    TransitionStep(w);
    EXPECT_EQ(IniText(), "");  // chosen once per run
}

TEST_F(TransitionTest, InstantBlackAndNoTransitionWriteNothingAndDrawNoNumber) {
    // A file as a user may have left it: CRLF lines, a comment, blanks.
    const std::string kept =
        "; set by hand\r\n[Screen Saver.Velkaris]\r\nintroType = VALUE\r\n\r\n[Other]\r\nx=1\r\n";
    struct Case {
        const char* value;
        int ticksUntilFigures;
    } cases[] = {{"-2", 2}, {"-3", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "introType " << c.value);
        FreshInstance();
        std::string text = kept;
        text.replace(text.find("VALUE"), 5, c.value);
        WriteIni(text);
        HWND w = MakeWindow(64, 48);
        const DWORD seeded = RandomState;
        EXPECT_EQ(TicksUntilFigures(w), c.ticksUntilFigures);
        for (int tick = 0; tick < 5; ++tick) EXPECT_FALSE(TransitionStep(w));
        EXPECT_EQ(RandomState, seeded);
        EXPECT_TRUE(Calls("WritePrivateProfileString").empty());
        EXPECT_EQ(IniText(), text);
    }
}

TEST_F(TransitionTest, CursorCountIsRestoredEveryTick) {
    SetIntroType("12");
    HWND w = MakeWindow(640, 480);
    SHORT before = platform::TheDesktop().cursor().displayCount();
    for (int i = 0; i < 5; ++i) {
        TransitionStep(w);
        EXPECT_EQ(platform::TheDesktop().cursor().displayCount(), before);
    }
    auto shows = Calls("ShowCursor");
    ASSERT_EQ(shows.size(), 10u);
    EXPECT_EQ(shows[0], "ShowCursor 0");
    EXPECT_EQ(shows[1], "ShowCursor 1");
}

TEST_F(TransitionTest, SmallAreasNeverDivideByZeroOrDrawOutside) {
    // The window lies inside a larger one, on its surface: whatever an
    // effect draws beyond the client area would show around it.
    constexpr int kMargin = 6;
    constexpr platform::gdi::Pixel kAround = 0x00FF00;
    for (int type : {2, 7, 8, 9, 10, 12, 11, 3, 5, 0, 1}) {
        for (auto [wd, ht] : {std::pair{1, 1}, {50, 200}, {127, 127}, {200, 64}, {0, 0}, {3, 1}}) {
            SCOPED_TRACE(testing::Message() << "type " << type << " at " << wd << "x" << ht);
            FreshInstance();
            SetIntroType(std::to_string(type));
            HWND around = MakeWindow(wd + 2 * kMargin, ht + 2 * kMargin, kAround);
            HWND w = ChildWindow(around, kMargin, kMargin, wd, ht);
            EXPECT_GT(TicksUntilFigures(w), 0);
            const auto& surface = SurfaceOf(around);
            for (int y = 0; y < surface.height(); ++y)
                for (int x = 0; x < surface.width(); ++x) {
                    const bool inside = x >= kMargin && x < kMargin + wd && y >= kMargin && y < kMargin + ht;
                    ASSERT_EQ(surface.at(x, y), inside ? 0u : kAround) << x << "," << y;
                }
        }
    }
    // Squares shrink to fit: a 50-pixel-wide area gets 50-pixel squares.
    FreshInstance();
    SetIntroType("2");
    HWND w = MakeWindow(50, 200);
    TransitionStep(w);
    auto r = Calls("Rectangle");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].substr(0, 12), "Rectangle 0 ");
}

// A step whose objects or device context fail still counts as a step: every
// effect ends after the same number of ticks.
TEST_F(TransitionTest, FailedObjectsLeaveTheNumberOfSteps) {
    using platform::Fault;
    for (int type = 0; type <= 12; ++type) {
        auto ticks = [&](std::optional<Fault> fault) {
            SetUp();
            SetIntroType(std::to_string(type));
            HWND w = MakeWindow(320, 200, 0x336699);
            if (fault) platform::TheDesktop().faults().arm(*fault);
            int n = TicksUntilFigures(w);
            EXPECT_EQ(platform::TheDesktop().gdiObjects().liveCreated(), 0u);
            return n;
        };
        const int expected = ticks(std::nullopt);
        for (Fault fault : {Fault::CreatePen, Fault::CreateSolidBrush, Fault::CreateBrushIndirect, Fault::GetDC})
            EXPECT_EQ(ticks(fault), expected) << "type " << type << ", fault " << static_cast<int>(fault);
    }
}

}  // namespace
