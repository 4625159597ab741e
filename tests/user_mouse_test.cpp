// The mouse through the headless host: the capture, double clicks by the
// class's style, the platform's cursors, and the rectangle test a control
// finds the pointer with.
#include <gtest/gtest.h>

#include "tests/support/user_fixture.h"

using namespace user_testing;

namespace {

// Feeds mouse input to the headless host in screen coordinates and checks which window got it, as
// which message and at which client point. Each input test pumps and clears the log after making
// its windows, so that Windows().log holds only what its own input caused, and MouseMessagesOf
// then picks one window's mouse messages from it. The remaining tests need no pumping: they call
// the cursor and rectangle functions directly.
class MouseTest : public UserFixture {};

// The mouse messages a window got, with the point in its client area.
struct MouseMessage {
    UINT message;
    // Signed, as a window with the capture can get points left of or above its client area.
    SHORT x, y;
    bool operator==(const MouseMessage&) const = default;
};

void PrintTo(const MouseMessage& m, std::ostream* os) {
    *os << "{0x" << std::hex << m.message << std::dec << " " << m.x << "," << m.y << "}";
}

// The x is the low word of lParam and the y the high word; going through SHORT turns 0xFFFF back
// into -1.
std::vector<MouseMessage> MouseMessagesOf(HWND window) {
    std::vector<MouseMessage> out;
    for (const Logged& l : Windows().log)
        if (l.window == window && l.message >= WM_MOUSEFIRST && l.message <= WM_MOUSELAST)
            out.push_back(MouseMessage{l.message, static_cast<SHORT>(LOWORD(static_cast<DWORD>(l.lParam))),
                                       static_cast<SHORT>(HIWORD(static_cast<DWORD>(l.lParam)))});
    return out;
}

TEST_F(MouseTest, TheCaptureGetsTheMouseWhereverThePointerIsUntilItIsReleased) {
    HWND a = Popup(10, 10, 100, 100);
    HWND b = Popup(200, 0, 100, 100);
    Pump();
    Windows().log.clear();
    EXPECT_EQ(SetCapture(a), 0);
    EXPECT_EQ(GetCapture(), a);
    // This point lies in b, but a has the capture and gets it relative to its own corner: 250 - 10
    // and 50 - 10, so 240,40.
    host().mouseButton(250, 50, 0, true);
    host().moveMouse(400, 300);  // over no window of ours
    host().mouseButton(400, 300, 0, false);
    Pump();
    EXPECT_EQ(MouseMessagesOf(a), (std::vector<MouseMessage>{
                                      {WM_LBUTTONDOWN, 240, 40}, {WM_MOUSEMOVE, 390, 290}, {WM_LBUTTONUP, 390, 290}}));
    EXPECT_TRUE(MouseMessagesOf(b).empty());

    // From here the window under the pointer counts again: b starts at 200,0, so 250,50 becomes
    // 50,50.
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), 0);
    Windows().log.clear();
    host().click(250, 50);
    Pump();
    EXPECT_TRUE(MouseMessagesOf(a).empty());
    EXPECT_EQ(MouseMessagesOf(b), (std::vector<MouseMessage>{{WM_LBUTTONDOWN, 50, 50}, {WM_LBUTTONUP, 50, 50}}));
}

TEST_F(MouseTest, OnlyAClassWithDoubleClicksGetsThem) {
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = TestWindowProc;
    wc.hInstance = instance_;
    wc.lpszClassName = "TwiceWindow";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND plain = Popup(0, 0, 100, 100);
    HWND twice = CreateWindow("TwiceWindow", "", WS_POPUP | WS_VISIBLE, 200, 0, 100, 100, 0, 0, instance_, nullptr);
    Pump();
    Windows().log.clear();
    // Each round clicks twice in each window. With the style, only the second press becomes a
    // double click; its release stays an ordinary one, and the right button starts its own pair.
    for (int button : {0, 1}) {
        host().click(50, 50, button);
        host().click(50, 50, button);
        host().click(250, 50, button);
        host().click(250, 50, button);
    }
    Pump();
    auto messages = [](HWND w) {
        std::vector<UINT> out;
        for (const MouseMessage& m : MouseMessagesOf(w))
            if (m.message != WM_MOUSEMOVE) out.push_back(m.message);
        return out;
    };
    EXPECT_EQ(messages(plain), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP,
                                                  WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP}));
    EXPECT_EQ(messages(twice), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP,
                                                  WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, WM_RBUTTONUP}));
}

TEST_F(MouseTest, ThePlatformsCursorsComeByIdAndTheModuleHasNone) {
    const HCURSOR arrow = LoadCursor(0, IDC_ARROW);
    EXPECT_NE(arrow, 0);
    // Loading the same id again gives the same handle, so handles can be compared to tell shapes
    // apart.
    EXPECT_EQ(LoadCursor(0, IDC_ARROW), arrow);
    EXPECT_NE(LoadCursor(0, IDC_IBEAM), 0);
    EXPECT_NE(LoadCursor(0, IDC_IBEAM), arrow);
    EXPECT_NE(LoadCursor(0, IDC_WAIT), 0);
    EXPECT_EQ(LoadCursor(0, 4711), 0);
    EXPECT_EQ(LoadCursor(instance_, IDC_ARROW), 0);
    // The arrow is the shape the cursor starts with.
    EXPECT_EQ(SetCursor(arrow), arrow);
}

TEST_F(MouseTest, APointIsInARectangleOnItsLeftAndTopEdgesButNotOnItsRightAndBottomOnes) {
    const RECT r{10, 20, 30, 40};
    struct Case {
        SHORT x, y;
        BOOL inside;
    } cases[] = {{10, 20, TRUE}, {29, 39, TRUE},  {30, 25, FALSE}, {15, 40, FALSE},
                 {9, 25, FALSE}, {15, 19, FALSE}, {20, 30, TRUE}};
    for (const Case& c : cases) EXPECT_EQ(PtInRect(&r, POINT{c.x, c.y}), c.inside) << c.x << "," << c.y;
    // With left equal to right no x can be at least 10 and below 10, so the rectangle holds no
    // point.
    const RECT empty{10, 10, 10, 20};
    EXPECT_FALSE(PtInRect(&empty, POINT{10, 15}));
    RECT copy{};
    CopyRect(&copy, &r);
    EXPECT_EQ(copy.left, 10);
    EXPECT_EQ(copy.bottom, 40);
}

}  // namespace
