// The spin-arrow control in a test dialog, driven by the headless host's
// mouse on its virtual clock: the codes of each action and their timing,
// the highlight that follows the pointer, the buttons that are ignored, the
// halves of the control and its middle row; then its class, its painting
// as the reference paints it, its width rule and the bounded step.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "framework/spin_arrows.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/faults.h"
#include "platform/resource.h"
#include "settings/settings_store.h"
#include "tests/support/user_fixture.h"

using namespace user_testing;

namespace {

constexpr UINT kDialogId = 9101;
constexpr SHORT kArrows = 301;

const DLGITEMRESOURCE kItems[] = {
    CONTROL("", kArrows, SPIN_ARROW_CLASS, 0, 10, 10, 8, 16),
    PUSHBUTTON("&Abbruch", IDCANCEL, 120, 100, 40, 14, 0),
};
const DIALOGRESOURCE kDialog = {
    8,
    16,
    200,
    140,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    "Pfeile",
    8,
    "Arial",
    DIALOG_ITEMS(kItems),
};

struct Notification {
    WPARAM code;
    uint32_t at;  // milliseconds after the script's start
    bool operator==(const Notification&) const = default;
};

void PrintTo(const Notification& n, std::ostream* os) { *os << "{" << n.code << " at " << n.at << "}"; }

// What the dialog saw, and where it puts the arrows (screen pixels).
struct Seen {
    RECT place{100, 100, 117, 120};
    uint32_t start = 0;
    std::vector<Notification> codes;
    std::vector<LPARAM> lParams;
} g;

BOOL ArrowDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        POINT origin{0, 0};
        ClientToScreen(dialog, &origin);
        MoveWindow(GetDlgItem(dialog, kArrows), g.place.left - origin.x, g.place.top - origin.y,
                   g.place.right - g.place.left, g.place.bottom - g.place.top, FALSE);
        return TRUE;
    }
    case WM_VSCROLL:
        g.codes.push_back(Notification{wParam, GetTickCount() - g.start});
        g.lParams.push_back(lParam);
        return TRUE;
    case WM_COMMAND:
        if (wParam != IDCANCEL) return FALSE;
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    default:
        return FALSE;
    }
}

constexpr int kLeft = 0;
constexpr int kRight = 1;
constexpr int kMiddle = 2;

class SpinArrowsTest : public UserFixture {
protected:
    void SetUp() override {
        UserFixture::SetUp();
        g = Seen{};
        dialog_ = arrows_ = 0;
        highlights_.clear();
        AppInstance = instance_;
        ASSERT_NE(RegisterSpinArrows(instance_), 0u);
        RegisterDialogResource(kDialogId, &kDialog);
        system().observers().dialogCreated = [this](HWND dialog, UINT) { dialog_ = dialog; };
        owner_ = Popup(0, 0, 640, 480);
    }

    HWND Arrows() { return GetDlgItem(dialog_, kArrows); }
    // Screen points on the arrows' middle column: a row of the upper arrow,
    // of the lower one, and one beside the control.
    int X() const { return (g.place.left + g.place.right) / 2; }
    int UpperY() const { return g.place.top + 3; }
    int LowerY() const { return g.place.bottom - 3; }
    int OutsideX() const { return g.place.right + 30; }

    // Input at a time after the script's start.
    void Button(uint32_t at, int x, int y, int button, bool down) {
        platform::InputEvent e;
        e.kind = down ? platform::InputEvent::Kind::ButtonDown : platform::InputEvent::Kind::ButtonUp;
        e.x = x;
        e.y = y;
        e.button = button;
        host().schedule(g.start + at, e);
    }
    void Press(uint32_t at, int y, int button = kLeft) { Button(at, X(), y, button, true); }
    void Release(uint32_t at, int y, int button = kLeft) { Button(at, X(), y, button, false); }
    void Move(uint32_t at, int x, int y) {
        platform::InputEvent e;
        e.x = x;
        e.y = y;
        host().schedule(g.start + at, e);
    }
    void Shift(uint32_t at, bool down) {
        platform::InputEvent e;
        e.kind = down ? platform::InputEvent::Kind::KeyDown : platform::InputEvent::Kind::KeyUp;
        e.virtualKey = VK_SHIFT;
        e.shift = down;
        host().schedule(g.start + at, e);
    }
    // Runs `action` at `at`, once what came before has been handled. An
    // event that changes nothing (the program has the keyboard already)
    // makes the clock stop there.
    void At(uint32_t at, std::function<void()> action) {
        platform::InputEvent nothing;
        nothing.kind = platform::InputEvent::Kind::FocusGained;
        host().schedule(g.start + at, nothing);
        host().when([this, at] { return host().milliseconds() >= g.start + at; }, std::move(action));
    }
    // Notes the highlight at `at`.
    void LookAt(uint32_t at) {
        At(at, [this] { highlights_.push_back(Highlight()); });
    }

    // Runs the dialog: once it is shown and painted, `script` schedules the
    // input (times after that moment); Escape ends it at `end`.
    void RunDialog(uint32_t end, const std::function<void()>& script) {
        host().when([this] { return dialog_ && IsWindowVisible(dialog_) && AllPainted(); },
                    [this, end, script] {
                        g.start = host().milliseconds();
                        arrows_ = Arrows();
                        plain_ = Pixels();
                        script();
                        platform::InputEvent escape;
                        escape.kind = platform::InputEvent::Kind::KeyDown;
                        escape.virtualKey = VK_ESCAPE;
                        host().schedule(g.start + end, escape);
                    });
        FARPROC proc = MakeProcInstance(ArrowDialogProc, instance_);
        EXPECT_EQ(DialogBox(instance_, kDialogId, owner_, proc), IDCANCEL);
        FreeProcInstance(proc);
        EXPECT_EQ(host().pendingSteps(), 0u) << "a step never ran";
    }

    std::vector<platform::gdi::Pixel> Pixels() {
        RECT d, c;
        GetWindowRect(dialog_, &d);
        GetWindowRect(Arrows(), &c);
        std::vector<platform::gdi::Pixel> out;
        const auto& s = SurfaceOf(dialog_);
        for (int y = c.top - d.top; y < c.bottom - d.top; ++y)
            for (int x = c.left - d.left; x < c.right - d.left; ++x) out.push_back(s.at(x, y));
        return out;
    }

    // Which half is shown inverted: "upper", "lower", "none", or the rows
    // ('i' inverted, 'p' plain, '?' neither) when it is no half.
    std::string Highlight() {
        const std::vector<platform::gdi::Pixel> now = Pixels();
        const int width = g.place.right - g.place.left;
        const int height = g.place.bottom - g.place.top;
        std::string rows;
        for (int y = 0; y < height; ++y) {
            bool plain = true, inverted = true;
            for (int x = 0; x < width; ++x) {
                const size_t i = static_cast<size_t>(y * width + x);
                plain &= now[i] == plain_[i];
                inverted &= now[i] == (plain_[i] ^ 0xFFFFFF);
            }
            rows += plain ? 'p' : inverted ? 'i' : '?';
        }
        const int mid = (g.place.top + g.place.bottom) / 2 - g.place.top;
        if (rows == std::string(height, 'p')) return "none";
        if (rows == std::string(mid, 'i') + std::string(height - mid, 'p')) return "upper";
        if (rows == std::string(mid + 1, 'p') + std::string(height - mid - 1, 'i')) return "lower";
        return rows;
    }

    HWND owner_ = 0;
    HWND dialog_ = 0;
    HWND arrows_ = 0;
    std::vector<platform::gdi::Pixel> plain_;
    std::vector<std::string> highlights_;
};

using Codes = std::vector<Notification>;

// Without Shift the code comes at once, 200 ms later, then every 50 ms,
// and the end code at the release; with Shift the code and the end come
// at once, nothing repeats and the release sends nothing.
struct ActionCase {
    const char* name;
    bool shift;
    int button;
    bool lower;
    WPARAM code;
};

const ActionCase kActionCases[] = {
    {"left on the upper arrow", false, kLeft, false, SB_LINEUP},
    {"left on the lower arrow", false, kLeft, true, SB_LINEDOWN},
    {"right on the upper arrow", false, kRight, false, SB_PAGEUP},
    {"right on the lower arrow", false, kRight, true, SB_PAGEDOWN},
    {"Shift left on the upper arrow", true, kLeft, false, SB_TOP},
    {"Shift left on the lower arrow", true, kLeft, true, SB_BOTTOM},
    {"Shift right on the upper arrow", true, kRight, false, SB_THUMBPOSITION},
    {"Shift right on the lower arrow", true, kRight, true, SB_THUMBTRACK},
};

class ActionTest : public SpinArrowsTest, public testing::WithParamInterface<ActionCase> {};

TEST_P(ActionTest, SendsItsCodesWithTheirTimingAndHighlightsItsArrowUntilTheRelease) {
    const ActionCase& c = GetParam();
    const int y = c.lower ? LowerY() : UpperY();
    RunDialog(700, [&] {
        if (c.shift) Shift(0, true);
        Press(10, y, c.button);
        LookAt(100);
        Release(490, y, c.button);
        if (c.shift) Shift(495, false);
        LookAt(500);
    });
    const WPARAM k = c.code;
    const Codes expected =
        c.shift ? Codes{{k, 10}, {SB_ENDSCROLL, 10}}
                : Codes{{k, 10}, {k, 210}, {k, 260}, {k, 310}, {k, 360}, {k, 410}, {k, 460}, {SB_ENDSCROLL, 490}};
    EXPECT_EQ(g.codes, expected);
    EXPECT_EQ(highlights_, (std::vector<std::string>{c.lower ? "lower" : "upper", "none"}));
    // The control's id and handle come with every code.
    for (LPARAM l : g.lParams) EXPECT_EQ(l, MAKELONG(kArrows, arrows_));
    EXPECT_EQ(TrackingButton, 0u);
    EXPECT_EQ(GetCapture(), 0);
}

INSTANTIATE_TEST_SUITE_P(Actions, ActionTest, testing::ValuesIn(kActionCases), testing_support::ByName());

TEST_F(SpinArrowsTest, WhileTheButtonIsHeldTheHighlightAndTheCodesFollowThePointer) {
    RunDialog(600, [&] {
        Press(0, UpperY());
        Move(120, X(), LowerY());
        LookAt(150);
        Move(320, OutsideX(), LowerY());  // off the control: the capture keeps the mouse
        LookAt(330);
        Move(420, X(), UpperY());
        LookAt(430);
        Release(480, UpperY());
        LookAt(480);
    });
    EXPECT_EQ(g.codes, (Codes{{SB_LINEUP, 0},
                              {SB_LINEDOWN, 200},
                              {SB_LINEDOWN, 250},
                              {SB_LINEDOWN, 300},
                              {SB_LINEUP, 450},
                              {SB_ENDSCROLL, 480}}));
    EXPECT_EQ(highlights_, (std::vector<std::string>{"lower", "none", "upper", "none"}));
}

TEST_F(SpinArrowsTest, OtherButtonsAreIgnoredWhileOneTracks) {
    RunDialog(600, [&] {
        Press(0, UpperY());
        Press(100, UpperY(), kRight);
        Press(120, UpperY(), kMiddle);
        Release(130, UpperY(), kMiddle);
        Release(150, UpperY(), kRight);
        LookAt(160);
        Release(320, UpperY());
        // The middle button alone does nothing either.
        Press(400, UpperY(), kMiddle);
        Release(410, UpperY(), kMiddle);
    });
    EXPECT_EQ(g.codes,
              (Codes{{SB_LINEUP, 0}, {SB_LINEUP, 200}, {SB_LINEUP, 250}, {SB_LINEUP, 300}, {SB_ENDSCROLL, 320}}));
    EXPECT_EQ(highlights_, (std::vector<std::string>{"upper"}));
}

TEST_F(SpinArrowsTest, ATwentyPixelControlAtRow100HasRows100To109Up111To119DownAnd110ForNeither) {
    // A short click on every row; the middle row sends no code of its own,
    // but its tracking ends with the end code as any other.
    RunDialog(2100, [&] {
        for (int row = 100; row < 120; ++row) {
            Press(static_cast<uint32_t>((row - 100) * 100), row);
            Release(static_cast<uint32_t>((row - 100) * 100 + 10), row);
        }
    });
    std::map<int, std::vector<WPARAM>> byRow;
    for (const Notification& n : g.codes) byRow[100 + static_cast<int>(n.at / 100)].push_back(n.code);
    for (int row = 100; row < 120; ++row) {
        SCOPED_TRACE(row);
        const std::vector<WPARAM> expected = row < 110    ? std::vector<WPARAM>{SB_LINEUP, SB_ENDSCROLL}
                                             : row == 110 ? std::vector<WPARAM>{SB_ENDSCROLL}
                                                          : std::vector<WPARAM>{SB_LINEDOWN, SB_ENDSCROLL};
        EXPECT_EQ(byRow[row], expected);
    }
    EXPECT_EQ(UpperHalf.top, 100);
    EXPECT_EQ(UpperHalf.bottom, 110);
    EXPECT_EQ(LowerHalf.top, 111);
    EXPECT_EQ(LowerHalf.bottom, 120);
}

TEST_F(SpinArrowsTest, APressOnTheMiddleRowHighlightsNothingUntilThePointerReachesAnArrow) {
    RunDialog(600, [&] {
        Press(0, 110);
        LookAt(50);
        Move(100, X(), UpperY());
        LookAt(110);
        Move(270, X(), 110);  // back onto the middle row
        LookAt(280);
        Release(330, 110);
    });
    EXPECT_EQ(g.codes, (Codes{{SB_LINEUP, 200}, {SB_LINEUP, 250}, {SB_ENDSCROLL, 330}}));
    EXPECT_EQ(highlights_, (std::vector<std::string>{"none", "upper", "none"}));
}

TEST_F(SpinArrowsTest, DoubleClicksReachTheControlOnlyAsTwoPressesButItsProcedureHandlesThemSent) {
    RunDialog(800, [&] {
        Press(0, UpperY());
        Release(10, UpperY());
        Press(50, UpperY());
        Release(60, UpperY());
        // Double clicks sent to the procedure act where the last message
        // had the cursor, on the halves of the last press.
        const std::pair<int, UINT> sent[] = {
            {LowerY(), WM_LBUTTONDBLCLK}, {UpperY(), WM_RBUTTONDBLCLK}, {110, WM_LBUTTONDBLCLK}};
        uint32_t at = 200;
        for (const auto& s : sent) {
            const UINT message = s.second;
            Move(at, X(), s.first);
            At(at, [this, message] { SendMessage(arrows_, message, 0, 0); });
            at += 100;
        }
    });
    EXPECT_EQ(g.codes, (Codes{{SB_LINEUP, 0},
                              {SB_ENDSCROLL, 10},
                              {SB_LINEUP, 50},
                              {SB_ENDSCROLL, 60},
                              {SB_BOTTOM, 200},
                              {SB_ENDSCROLL, 200},
                              {SB_THUMBPOSITION, 300},
                              {SB_ENDSCROLL, 300}}));
}

TEST_F(SpinArrowsTest, TheClassIsRegisteredAsTheControlNeedsIt) {
    WNDCLASS wc{};
    ASSERT_TRUE(GetClassInfo(instance_, SPIN_ARROW_CLASS, &wc));
    EXPECT_EQ(wc.style, CS_HREDRAW | CS_VREDRAW);
    EXPECT_EQ(wc.lpfnWndProc, ARROWCONTROLPROC);
    EXPECT_EQ(wc.cbClsExtra, 0);
    EXPECT_EQ(wc.cbWndExtra, 0);
    EXPECT_EQ(wc.hInstance, instance_);
    EXPECT_EQ(wc.hIcon, 0);
    EXPECT_EQ(wc.hCursor, LoadCursor(0, IDC_ARROW));
    EXPECT_EQ(wc.hbrBackground, 6);
}

TEST_F(SpinArrowsTest, AClassThatCannotBeRegisteredIsNoneAtAll) {
    UnregisterClass(SPIN_ARROW_CLASS, instance_);
    platform::TheDesktop().faults().arm(platform::Fault::RegisterClass);
    EXPECT_EQ(RegisterSpinArrows(instance_), 0u);
}

TEST_F(SpinArrowsTest, WithoutAFaceBrushThePaintingLeavesTheBackgroundAndStillDrawsTheArrows) {
    HWND arrows = CreateWindow(SPIN_ARROW_CLASS, "", WS_CHILD, 10, 10, 15, 15, owner_, 0, instance_, nullptr);
    auto& trace = platform::TheDesktop().trace();
    trace.start(15, 15);
    trace.setWindow(arrows);
    platform::TheDesktop().faults().arm(platform::Fault::CreateSolidBrush, 1);
    ShowWindow(arrows, SW_SHOW);
    Pump();
    std::vector<std::string> calls;
    for (const std::string& line : trace.lines()) calls.push_back(line.substr(0, line.find(' ')));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "FillRect"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Polygon"), 2);
    // The erase left the client in the window colour.
    RECT r;
    GetWindowRect(arrows, &r);
    EXPECT_EQ(SurfaceOf(owner_).at(r.left, r.top), 0xFFFFFFu);
    EXPECT_EQ(platform::TheDesktop().gdiObjects().liveCreated(), 0u);
}

// The kept painting of the control at each size is what it draws now; the
// picture test compares the pixels with the reference's. With
// VELKARIS_REMAKE_TRACES set, the traces are written instead (see
// tests/oracle/remake_spin_arrows.sh).
struct PaintingCase {
    const char* name;
    SHORT width, height;
    bool pressed;  // pressed on the upper arrow, then held on the lower one
};

const PaintingCase kPaintingCases[] = {
    {"units", 15, 15, false}, {"odd", 17, 23, false},  {"even", 16, 20, false},
    {"tiny", 4, 6, false},    {"wide", 96, 28, false}, {"pressed", 33, 41, true},
};

class PaintingTest : public SpinArrowsTest, public testing::WithParamInterface<PaintingCase> {};

TEST_P(PaintingTest, IsTheKeptTrace) {
    const PaintingCase& c = GetParam();
    const bool remake = std::getenv("VELKARIS_REMAKE_TRACES") != nullptr;
    HWND arrows = CreateWindow(SPIN_ARROW_CLASS, "", WS_CHILD, 20, 30, c.width, c.height, owner_,
                               static_cast<HMENU>(kArrows), instance_, nullptr);
    auto& trace = platform::TheDesktop().trace();
    trace.start(c.width, c.height);
    trace.setWindow(arrows);
    ShowWindow(arrows, SW_SHOW);
    Pump();
    if (c.pressed) {
        host().mouseButton(20 + c.width / 2, 30 + 2, 0, true);
        Pump();
        host().moveMouse(20 + c.width / 2, 30 + c.height - 2);
        Pump();
    }
    // Handles by their first appearance, so that the trace does not
    // depend on the numbers the platform happened to hand out.
    std::map<std::string, std::string> names;
    std::string text;
    const std::regex handle("\\bh[0-9]+\\b");
    for (const std::string& line : trace.lines()) {
        std::string renamed;
        auto last = line.cbegin();
        for (std::sregex_iterator it(line.begin(), line.end(), handle), end; it != end; ++it) {
            renamed.append(last, line.cbegin() + it->position());
            std::string fresh = "h";
            fresh += std::to_string(names.size() + 1);
            renamed += names.try_emplace(it->str(), fresh).first->second;
            last = line.cbegin() + it->position() + it->length();
        }
        renamed.append(last, line.cend());
        text += renamed + "\n";
    }
    const std::string path = std::string(VELKARIS_TEST_DATA) + "/oracle/spin_arrows/" + c.name + ".trace";
    if (remake) testing_support::WriteFile(path, text);
    EXPECT_EQ(text, testing_support::ReadFile(path));
}

INSTANTIATE_TEST_SUITE_P(Sizes, PaintingTest, testing::ValuesIn(kPaintingCases), testing_support::ByName());

struct WidthCase {
    const char* name;
    SHORT width;
    SHORT result;
    SHORT widthAfter;
};

const WidthCase kWidthCases[] = {{"16", 16, 0, 17}, {"15", 15, 1, 15}, {"2", 2, 0, 3}, {"1", 1, 1, 1}, {"0", 0, 0, 1}};

class OddWidthTest : public SpinArrowsTest, public testing::WithParamInterface<WidthCase> {};

TEST_P(OddWidthTest, AnEvenWidthIsMadeOneWiderWithoutRepaintAndAnOddOneIsLeft) {
    const WidthCase& c = GetParam();
    HWND arrows =
        CreateWindow(SPIN_ARROW_CLASS, "", WS_CHILD | WS_VISIBLE, 20, 30, c.width, 20, owner_, 0, instance_, nullptr);
    Pump();
    EXPECT_EQ(MakeArrowWidthOdd(arrows), c.result);
    RECT r;
    GetWindowRect(arrows, &r);
    EXPECT_EQ(r.right - r.left, c.widthAfter);
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.top, 30);
    EXPECT_EQ(r.bottom - r.top, 20);
    EXPECT_FALSE(GetUpdateRect(arrows, nullptr, FALSE));
}

INSTANTIATE_TEST_SUITE_P(Widths, OddWidthTest, testing::ValuesIn(kWidthCases), testing_support::ByName());

TEST(SpinStep, CodesStepPresetOrKeepTheValueWhichIsThenCutToTheBounds) {
    struct Case {
        UINT code;
        SHORT value;
        SHORT maxValue, minValue;
        SHORT result;
        BYTE status;
    } cases[] = {
        {SB_LINEUP, 100, 100, -5, 100, SPIN_CUT_TO_MAX},
        {SB_LINEUP, 50, 100, -5, 51, SPIN_WITHIN_BOUNDS},
        {SB_LINEDOWN, -5, 100, -5, -5, SPIN_RAISED_TO_MIN},
        {SB_PAGEUP, 95, 100, -5, 100, SPIN_CUT_TO_MAX},
        {SB_PAGEDOWN, 0, 100, -5, -5, SPIN_RAISED_TO_MIN},
        {SB_THUMBPOSITION, 0, 100, -5, 50, SPIN_WITHIN_BOUNDS},
        {SB_THUMBTRACK, 0, 100, -5, -3, SPIN_WITHIN_BOUNDS},
        {SB_TOP, 0, 100, -5, 100, SPIN_WITHIN_BOUNDS},
        {SB_BOTTOM, 0, 100, -5, -5, SPIN_WITHIN_BOUNDS},
        {SB_ENDSCROLL, 7, 100, -5, 7, SPIN_WITHIN_BOUNDS},
        {SB_ENDSCROLL, 200, 100, -5, 100, SPIN_CUT_TO_MAX},
        {SB_ENDSCROLL, -9, 100, -5, -5, SPIN_RAISED_TO_MIN},
        {9, 7, 100, -5, 7, SPIN_WITHIN_BOUNDS},                 // an unknown code keeps the value
        {SB_LINEUP, 32767, 32767, -5, -5, SPIN_RAISED_TO_MIN},  // the sum wraps to -32768
        {SB_ENDSCROLL, 5, 0, 10, 0, SPIN_CUT_TO_MAX},           // bounds crossed: the upper one first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " value " << c.value);
        SpinStepRecord record = {1, -1, 10, -10, c.maxValue, c.minValue, 50, -3, 0xEE};
        EXPECT_EQ(StepSpinValue(c.code, c.value, &record), c.result);
        EXPECT_EQ(record.status, c.status);
        EXPECT_EQ(record.lineUpStep, 1);  // nothing else is written
        EXPECT_EQ(record.lowerPreset, -3);
    }
}

}  // namespace
