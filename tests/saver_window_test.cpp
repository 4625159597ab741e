// The saver window's own procedure, driven by the messages the platform
// sends it: creation, erase requests, timer ticks and destruction.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/default_saver_proc.h"
#include "platform/gdi.h"
#include "platform/kernel/faults.h"
#include "platform/profile.h"
#include "resources/resource_ids.h"
#include "saver/figures.h"
#include "saver/random.h"
#include "saver/saver_window.h"
#include "settings/settings_store.h"
#include "tests/support/user_fixture.h"

using namespace user_testing;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int64_t kCalendarStart = 1700000000;  // 0x6553F100: low 16 bits 0xF100
constexpr platform::gdi::Pixel kRed = 0xFF0000;

class SaverWindowTest : public UserFixture {
protected:
    void SetUp() override {
        UserFixture::SetUp();
        host().setCalendarStart(kCalendarStart);
        AppInstance = instance_;
        LoadString(AppInstance, IDS_SAVER_SECTION, SaverSectionName, sizeof SaverSectionName);
        // Default erasing would paint the class's white and answer 1.
        WNDCLASS wc{};
        wc.lpfnWndProc = SCREENSAVERPROC;
        wc.hInstance = instance_;
        wc.hbrBackground = GetStockObject(WHITE_BRUSH);
        wc.lpszClassName = "SaverUnderTest";
        ASSERT_NE(RegisterClass(&wc), 0);
        // The window is traced from before its WM_CREATE.
        system().observers().topLevelCreated = [](HWND window) {
            auto& trace = platform::TheDesktop().trace();
            trace.start(kWidth, kHeight);
            trace.setWindow(window);
        };
    }

    // The window, hidden unless `style` says otherwise, so that nothing but
    // the test sends it erase requests.
    HWND Create(DWORD style = WS_POPUP) {
        return CreateWindowEx(0, "SaverUnderTest", "Velkaris", style, 0, 0, kWidth, kHeight, 0, 0, instance_, nullptr);
    }
    void SetIntroType(const char* value) {
        WritePrivateProfileString("Screen Saver.Velkaris", "introType", value, "control.ini");
    }

    static const std::vector<std::string>& Trace() { return platform::TheDesktop().trace().lines(); }
    static size_t Count(const std::vector<std::string>& lines, const std::string& call) {
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l == call || l.rfind(call + " ", 0) == 0;
        }));
    }
    size_t PixelsOf(HWND window, platform::gdi::Pixel colour) {
        const auto& pixels = SurfaceOf(window).pixels();
        return static_cast<size_t>(std::count(pixels.begin(), pixels.end(), colour));
    }
    void FillRed(HWND window) {
        HDC dc = GetDC(window);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        RECT all{0, 0, kWidth, kHeight};
        FillRect(dc, &all, red);
        DeleteObject(red);
        ReleaseDC(window, dc);
    }
    // Whether the quit message with code 0 is waiting.
    static bool QuitWithZeroPosted() {
        MSG msg;
        return PeekMessage(&msg, 0, WM_QUIT, WM_QUIT, PM_REMOVE) && msg.message == WM_QUIT && msg.wParam == 0;
    }
};

constexpr size_t kAll = static_cast<size_t>(kWidth) * kHeight;

TEST_F(SaverWindowTest, FirstEraseIsSkippedLaterOnesFillBlackWithoutDefaultProcessing) {
    HWND w = Create();
    ASSERT_NE(w, 0);
    FillRed(w);
    HDC dc = GetDC(w);
    EXPECT_EQ(SendMessage(w, WM_ERASEBKGND, dc, 0), 0);
    EXPECT_EQ(FirstEraseDone, 1);
    EXPECT_EQ(PixelsOf(w, kRed), kAll);  // the first draws nothing
    for (int erase = 2; erase <= 4; ++erase) {
        SCOPED_TRACE(testing::Message() << "erase " << erase);
        EXPECT_EQ(SendMessage(w, WM_ERASEBKGND, dc, 0), 0);
        // Black, not the class's white that default processing would paint.
        EXPECT_EQ(PixelsOf(w, 0x000000), kAll);
        ReleaseDC(w, dc);
        FillRed(w);
        dc = GetDC(w);
    }
    ReleaseDC(w, dc);
    // Each black fill is of the client rectangle, with the stock brush.
    const auto& lines = Trace();
    size_t stockFills = 0;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i].rfind("GetStockObject 4 -> ", 0) != 0) continue;
        const std::string brush = lines[i].substr(lines[i].rfind(' ') + 1);
        EXPECT_EQ(lines[i + 1], "FillRect 0 0 640 480 " + brush);
        ++stockFills;
    }
    EXPECT_EQ(stockFills, 3u);
}

TEST_F(SaverWindowTest, AnEraseOfPartOfTheWindowBlackensOnlyThatPart) {
    HWND w = Create(WS_POPUP | WS_VISIBLE);  // shown: the first erase comes and is skipped
    Pump();
    EXPECT_EQ(FirstEraseDone, 1);
    EXPECT_TRUE(SurfaceOf(w).pixels() == host().desktopPicture().pixels());
    FillRed(w);
    FigureCount = 3;
    RECT part{100, 50, 160, 90};
    InvalidateRect(w, &part, TRUE);
    Pump();
    EXPECT_EQ(PixelsOf(w, 0x000000), 60u * 40u);
    EXPECT_EQ(SurfaceOf(w).at(100, 50), 0x000000u);
    EXPECT_EQ(SurfaceOf(w).at(99, 50), kRed);
    EXPECT_EQ(FigureCount, 3);  // the next clear still comes after all the figures
}

TEST_F(SaverWindowTest, CreationReadsTheSettingsStartsTheTimerAndSeedsFromTheClock) {
    WritePrivateProfileString(SaverSectionName, "Speed", "250", "control.ini");
    WritePrivateProfileString(SaverSectionName, "usedObjects", "7", "control.ini");
    SetIntroType("-3");
    FigureCount = 9;
    RandomState = 0xDEADBEEF;
    FirstEraseDone = 1;
    HWND w = Create();
    ASSERT_NE(w, 0);  // WM_CREATE's answer let the creation go on
    EXPECT_STREQ(IniFileName, "control.ini");
    EXPECT_STREQ(PasswordSectionName, "ScreenSaver");
    EXPECT_EQ(SpeedSetting, 250);
    EXPECT_EQ(UsedObjectsSetting, 7);
    EXPECT_EQ(FigureCount, 0);
    EXPECT_EQ(RandomState, static_cast<DWORD>(kCalendarStart & 0xFFFF));
    EXPECT_EQ(FirstEraseDone, 0);
    EXPECT_EQ(AnimationTimer, ANIMATION_TIMER_ID);
    EXPECT_EQ(Count(Trace(), "SetTimer 200 250"), 1u);

    // The ticks come as WM_TIMER messages to the window, every 250 ms.
    std::vector<uint32_t> ticks;
    system().observers().timerDispatched = [&](HWND window) {
        if (window == w) ticks.push_back(GetTickCount());
        if (ticks.size() == 3) PostQuitMessage(0);
    };
    RunLoop();
    EXPECT_EQ(ticks, (std::vector<uint32_t>{250, 500, 750}));
}

struct TicksCase {
    const char* name;
    const char* introType;
    int firstFigures;  // the tick that draws the first batch
};

const TicksCase kTicksCases[] = {{"no transition", "-3", 1}, {"instant black", "-2", 2}, {"shrink", "11", 9}};

class TicksTest : public SaverWindowTest, public testing::WithParamInterface<TicksCase> {};

TEST_P(TicksTest, RunTheTransitionUntilItEndsThenABatchEach) {
    const TicksCase& c = GetParam();
    SetIntroType(c.introType);
    HWND w = Create();
    for (int tick = 1; tick <= c.firstFigures + 2; ++tick) {
        SCOPED_TRACE(testing::Message() << "tick " << tick);
        const size_t linesBefore = Trace().size();
        const SHORT figuresBefore = FigureCount;
        // The timer id in the message is not looked at.
        EXPECT_EQ(SendMessage(w, WM_TIMER, 999, 0), 0);
        const std::vector<std::string> lines(Trace().begin() + static_cast<long>(linesBefore), Trace().end());
        EXPECT_EQ(FigureCount > figuresBefore, tick >= c.firstFigures);
        // A transition step hides the cursor while it draws.
        EXPECT_EQ(Count(lines, "ShowCursor"), tick < c.firstFigures ? 2u : 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(IntroTypes, TicksTest, testing::ValuesIn(kTicksCases), testing_support::ByName());

// With its timer running, or with none because SetTimer failed.
class DestructionTest : public SaverWindowTest, public testing::WithParamInterface<bool> {};

TEST_P(DestructionTest, StopsTheTimerItStartedAndEndsTheLoop) {
    const bool timerFails = GetParam();
    if (timerFails) platform::TheDesktop().faults().arm(platform::Fault::SetTimer, 1);
    HWND w = Create();
    ASSERT_NE(w, 0);
    EXPECT_EQ(AnimationTimer, timerFails ? 0 : ANIMATION_TIMER_ID);
    EXPECT_EQ(system().timers().count(), timerFails ? 0u : 1u);
    EXPECT_TRUE(DestroyWindow(w));
    EXPECT_EQ(Count(Trace(), "KillTimer 200"), timerFails ? 0u : 1u);
    EXPECT_EQ(system().timers().count(), 0u);
    EXPECT_TRUE(QuitWithZeroPosted());
}

INSTANTIATE_TEST_SUITE_P(Timer, DestructionTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "SetTimerFailed" : "Running"; });

TEST_F(SaverWindowTest, MessagesItHandlesReturnWhatDefaultProcessingReturns) {
    SetIntroType("-3");
    HWND w = Create();
    ASSERT_NE(w, 0);
    struct Case {
        const char* what;
        UINT message;
        WPARAM wParam;
        LRESULT result;
    } cases[] = {
        {"WM_CREATE", WM_CREATE, 0, 0},
        {"WM_TIMER", WM_TIMER, ANIMATION_TIMER_ID, 0},
        {"WM_GETTEXTLENGTH", WM_GETTEXTLENGTH, 0, 8},  // "Velkaris"
        {"WM_NCACTIVATE", WM_NCACTIVATE, 1, 1},
        {"WM_NCACTIVATE refused", WM_NCACTIVATE, 0, 0},
        {"WM_DESTROY", WM_DESTROY, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SCREENSAVERPROC(w, c.message, c.wParam, 0), c.result);
        EXPECT_EQ(DefaultSaverProc(w, c.message, c.wParam, 0), c.result);
    }
    // WM_DESTROY went on to the default behaviour, which ends the loop.
    EXPECT_TRUE(QuitWithZeroPosted());
}

}  // namespace
