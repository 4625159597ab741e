// Painting and erasing, the composed screen, activation and input routing.
#include <gtest/gtest.h>

#include "platform/gdi.h"
#include "tests/support/user_fixture.h"

using namespace user_testing;
namespace gdi = platform::gdi;

namespace {

// Checks what windows leave on the composed screen and who gets activation and input. The painting
// tests draw through a DC or answer WM_ERASEBKGND, call Pump() so that the host paints and
// composes, then read pixels either from SurfaceOf(window), which holds the window's own drawing,
// or from host().screen(), where windows lie over one another. The activation and input tests read
// Windows().log instead, clearing it between steps so that earlier messages don't count.
class ScreenTest : public UserFixture {};

int CountPixels(const gdi::Surface& s, gdi::Pixel p) {
    return static_cast<int>(std::count(s.pixels().begin(), s.pixels().end(), p));
}

// A window's first erase is skipped; later ones fill the client red.
void EraseRedAfterTheFirst() {
    // Static because the lambda stays in Windows().replies after this function returns, and reset
    // on each call because a static outlives a test.
    static bool first;
    first = true;
    Windows().replies[WM_ERASEBKGND] = [](HWND window, WPARAM dc, LPARAM) -> LRESULT {
        if (first) {
            first = false;
            return 0;
        }
        RECT client;
        GetClientRect(window, &client);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dc, &client, red);
        DeleteObject(red);
        return 1;
    };
}

TEST_F(ScreenTest, AWindowStartsAsThePictureUnderItAndIsErasedWhenShown) {
    EraseRedAfterTheFirst();
    HWND w = Popup(0, 0, 640, 480, 0, WS_EX_TOPMOST);
    // Shown on creation: the erase came at once, and was skipped.
    EXPECT_EQ(Windows().count(w, WM_ERASEBKGND), 1u);
    Pump();
    // Still one: answering 0 didn't bring a second erase with the painting, so the window goes on
    // showing the desktop's picture it started with.
    EXPECT_EQ(Windows().count(w, WM_ERASEBKGND), 1u);
    const gdi::Surface desktop = host().desktopPicture();
    EXPECT_EQ(SurfaceOf(w).pixels(), desktop.pixels());
    EXPECT_EQ(host().screen().pixels(), desktop.pixels());
}

// A window over the whole screen draws where the host shows from, and what
// lies above it shows over its pixels without changing them.
TEST_F(ScreenTest, AWindowOverTheScreenIsShownAsItIsAndWindowsAboveItShowOverIt) {
    HWND saver = Popup(0, 0, 640, 480, 0, WS_EX_TOPMOST);
    Pump();
    // Compares where the rows lie in memory, not their colours: a window covering the whole screen
    // is shown without a copy.
    EXPECT_EQ(host().screen().row(0), SurfaceOf(saver).row(0)) << "the screen is the window's surface";
    const auto fill = [](HWND w, int left, int top, int right, int bottom, COLORREF colour) {
        HDC dc = GetDC(w);
        RECT r{static_cast<SHORT>(left), static_cast<SHORT>(top), static_cast<SHORT>(right),
               static_cast<SHORT>(bottom)};
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &r, brush);
        DeleteObject(brush);
        ReleaseDC(w, dc);
    };
    fill(saver, 0, 0, 640, 480, RGB(0, 0, 255));
    Pump();
    // Covers x 200 to 299 and y 150 to 199, so the screen can no longer be the saver's surface
    // itself and has to be composed.
    HWND prompt = Popup(200, 150, 100, 50, saver, WS_EX_TOPMOST);
    fill(prompt, 0, 0, 100, 50, RGB(0, 255, 0));
    Pump();
    // Drawn on under the prompt, the window changes where it shows only.
    fill(saver, 100, 100, 400, 300, RGB(255, 0, 0));
    Pump();
    const gdi::Surface& shown = host().screen();
    EXPECT_EQ(shown.at(250, 175), 0x00FF00u) << "the prompt";
    EXPECT_EQ(shown.at(199, 175), 0xFF0000u) << "beside the prompt, the drawing";
    EXPECT_EQ(shown.at(50, 50), 0x0000FFu);
    EXPECT_EQ(SurfaceOf(saver).at(250, 175), 0xFF0000u) << "the window keeps its own pixels under the prompt";

    DestroyWindow(prompt);
    Pump();
    // The screen is asked for again rather than read through shown, since it is the saver's own
    // surface once more.
    EXPECT_EQ(host().screen().row(0), SurfaceOf(saver).row(0));
    EXPECT_EQ(host().screen().at(250, 175), 0xFF0000u) << "where the prompt was, the window shows again";
}

TEST_F(ScreenTest, AnEraseIsClippedToThePartThatNeedsIt) {
    EraseRedAfterTheFirst();
    HWND w = Popup(0, 0, 100, 80);
    Pump();  // the first painting; nothing needs it after that
    RECT part{10, 20, 40, 30};
    InvalidateRect(w, &part, TRUE);
    Pump();
    EXPECT_EQ(Windows().count(w, WM_ERASEBKGND), 2u);
    const gdi::Surface& s = SurfaceOf(w);
    // The handler fills the whole client area, yet only 30 by 10 pixels turn red: the DC it gets
    // is clipped to the invalid part. Right and bottom are exclusive, so 39,29 is the last pixel
    // in.
    EXPECT_EQ(CountPixels(s, 0xFF0000), 30 * 10);
    EXPECT_EQ(s.at(10, 20), 0xFF0000u);
    EXPECT_EQ(s.at(39, 29), 0xFF0000u);
    EXPECT_NE(s.at(40, 29), 0xFF0000u);
    // Painting validated the part: no more paint or erase.
    Pump();
    EXPECT_EQ(Windows().count(w, WM_ERASEBKGND), 2u);
}

TEST_F(ScreenTest, TheScreenComposesWindowsInOrderAndPresentsOnlyWhatChanged) {
    // The first window made is erased white, the others black.
    static HWND white;
    // Cleared by hand, as a static would otherwise keep a handle from an earlier run.
    white = 0;
    Windows().replies[WM_ERASEBKGND] = [](HWND window, WPARAM dc, LPARAM) -> LRESULT {
        if (!white) white = window;
        RECT client;
        GetClientRect(window, &client);
        FillRect(dc, &client, GetStockObject(window == white ? WHITE_BRUSH : BLACK_BRUSH));
        return 1;
    };
    HWND low = Popup(0, 0, 200, 200);
    HWND high = Popup(100, 100, 200, 200);
    Pump();
    const gdi::Pixel lowColour = 0xFFFFFF;
    const gdi::Pixel highColour = 0x000000;
    EXPECT_EQ(host().screen().at(50, 50), lowColour);
    // 150,150 lies in both windows, and the one made later is on top.
    EXPECT_EQ(host().screen().at(150, 150), highColour);
    EXPECT_EQ(host().screen().at(250, 250), highColour);
    EXPECT_EQ(host().screen().at(350, 350), host().desktopPicture().at(350, 350));

    // A small drawing is presented as just the tile it lies in.
    HDC dc = GetDC(low);
    RECT r{10, 10, 15, 14};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &r, red);
    ReleaseDC(low, dc);
    DeleteObject(red);
    const int presents = host().presentCount();
    Pump();
    EXPECT_EQ(host().presentCount(), presents + 1);
    ASSERT_EQ(host().lastPresented().size(), 1u);
    // The drawing covers 10 to 14 across and 10 to 13 down, inside the first 16 by 16 tile.
    EXPECT_EQ(host().lastPresented()[0], (gdi::Box{0, 0, 16, 16}));
    EXPECT_EQ(host().screen().at(12, 12), 0xFF0000u);

    // Under a window that goes, what was below shows again unrepainted.
    DestroyWindow(high);
    Pump();
    EXPECT_EQ(host().screen().at(150, 150), lowColour);
    EXPECT_EQ(host().screen().at(250, 250), host().desktopPicture().at(250, 250));
}

TEST_F(ScreenTest, ActivationTellsBothWindowsAndARefusalKeepsTheActiveOne) {
    HWND a = Popup(0, 0, 100, 100);
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetFocus(), a);
    std::vector<std::pair<UINT, WPARAM>> seen;
    for (const Logged& l : Windows().log)
        if (l.message == WM_ACTIVATEAPP || l.message == WM_NCACTIVATE || l.message == WM_ACTIVATE ||
            l.message == WM_SETFOCUS)
            seen.emplace_back(l.message, l.wParam);
    // WM_SETFOCUS carries the window that lost the focus, here 0 as none had it.
    EXPECT_EQ(seen, (std::vector<std::pair<UINT, WPARAM>>{
                        {WM_ACTIVATEAPP, 1}, {WM_NCACTIVATE, 1}, {WM_ACTIVATE, WA_ACTIVE}, {WM_SETFOCUS, 0}}));

    Windows().log.clear();
    HWND b = Popup(50, 50, 100, 100, a);
    EXPECT_EQ(GetActiveWindow(), b);
    // The last field is the other window, which WM_ACTIVATE has in the low word of lParam; for
    // WM_NCACTIVATE it is left 0.
    std::vector<std::tuple<HWND, UINT, WPARAM, HWND>> order;
    for (const Logged& l : Windows().log)
        if (l.message == WM_NCACTIVATE || l.message == WM_ACTIVATE)
            order.emplace_back(l.window, l.message, l.wParam,
                               l.message == WM_ACTIVATE ? LOWORD(static_cast<DWORD>(l.lParam)) : 0);
    EXPECT_EQ(order, (std::vector<std::tuple<HWND, UINT, WPARAM, HWND>>{{a, WM_NCACTIVATE, 0, 0},
                                                                        {a, WM_ACTIVATE, WA_INACTIVE, b},
                                                                        {b, WM_NCACTIVATE, 1, 0},
                                                                        {b, WM_ACTIVATE, WA_ACTIVE, a}}));

    // A window answering 0 to WM_NCACTIVATE(FALSE) keeps the activation...
    Windows().replies[WM_NCACTIVATE] = [](HWND, WPARAM active, LPARAM) -> LRESULT { return active; };
    // The reply returns its wParam: b answers 0 when told to go inactive, which refuses, so a
    // doesn't get the activation.
    SetActiveWindow(a);
    EXPECT_EQ(GetActiveWindow(), b);
    // ...but not when it goes away: then its owner becomes active.
    DestroyWindow(b);
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetFocus(), a);
}

TEST_F(ScreenTest, InputGoesToTheFocusAndUnderTheMouseButNotToADisabledWindow) {
    HWND a = Popup(0, 0, 300, 300);
    HWND child = CreateWindow("TestWindow", "", WS_CHILD | WS_VISIBLE, 100, 100, 50, 50, a, 0, instance_, nullptr);
    Windows().log.clear();
    // The child starts at 100,100, so it gets this move at 20,30; the click at 20,20 misses it and
    // lands on a.
    host().moveMouse(120, 130);
    host().click(20, 20);
    host().pressKey('X');
    Pump();
    EXPECT_EQ(Windows().count(child, WM_MOUSEMOVE), 1u);
    EXPECT_EQ(Windows().count(child, WM_SETCURSOR), 1u);
    EXPECT_EQ(Windows().count(a, WM_LBUTTONDOWN), 1u);
    EXPECT_EQ(Windows().count(a, WM_KEYDOWN), 1u);
    for (const Logged& l : Windows().log) {
        if (l.window == child && l.message == WM_MOUSEMOVE) {
            EXPECT_EQ(l.lParam, MAKELONG(20, 30));
        }
    }
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 20);
    EXPECT_EQ(p.y, 20);

    // Disabling a shuts out the keyboard as well as the mouse, although a had the focus.
    EnableWindow(a, FALSE);
    Windows().log.clear();
    host().moveMouse(21, 21);
    host().click(22, 22);
    host().pressKey('Y');
    Pump();
    EXPECT_EQ(Windows().count(a, WM_MOUSEMOVE), 0u);
    EXPECT_EQ(Windows().count(a, WM_LBUTTONDOWN), 0u);
    EXPECT_EQ(Windows().count(a, WM_KEYDOWN), 0u);
}

TEST_F(ScreenTest, ThePointerShowsOnlyWithACountOfZeroOrMoreAndAShape) {
    Popup(0, 0, 100, 100);
    EXPECT_TRUE(host().pointerVisible());
    // SetCursor returns the shape it replaces. With no shape the pointer is hidden even though the
    // show count is still 0.
    EXPECT_EQ(SetCursor(0), 1);
    EXPECT_FALSE(host().pointerVisible());
    SetCursor(LoadCursor(0, IDC_ARROW));
    EXPECT_TRUE(host().pointerVisible());
    // The count drops from 0 to -1 and hides the pointer; one TRUE brings it back to 0, which is
    // enough to show it.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_FALSE(host().pointerVisible());
    EXPECT_EQ(ShowCursor(TRUE), 0);
    EXPECT_TRUE(host().pointerVisible());
    // Held to the 640 by 480 screen: 700 becomes 639 and -5 becomes 0.
    SetCursorPos(700, -5);
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 639);
    EXPECT_EQ(p.y, 0);
    EXPECT_EQ(host().warpCount(), 1);
}

TEST_F(ScreenTest, ABackgroundGivenAsASystemColourErasesInThatColourOfTheDefaultScheme) {
    struct Case {
        SHORT index;
        COLORREF color;
    } cases[] = {{COLOR_WINDOW, RGB(255, 255, 255)},    {COLOR_BTNFACE, RGB(192, 192, 192)},
                 {COLOR_BTNTEXT, RGB(0, 0, 0)},         {COLOR_BTNSHADOW, RGB(128, 128, 128)},
                 {COLOR_ACTIVECAPTION, RGB(0, 0, 128)}, {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)}};
    HWND owner = Popup(0, 0, 200, 100);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(GetSysColor(c.index), c.color);
        const std::string name = "Colour" + std::to_string(c.index);
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.hInstance = instance_;
        // A class background may be a system colour index plus one; the one keeps index 0 apart
        // from a null brush.
        wc.hbrBackground = static_cast<HBRUSH>(c.index + 1);
        wc.lpszClassName = name.c_str();
        ASSERT_NE(RegisterClass(&wc), 0);
        // Places the squares at 10, 30, 50 and so on, each 10 wide, so they don't overlap; x + 5,
        // 15 below is inside the square, on the owner's surface, where the child's erase lands.
        const SHORT x = static_cast<SHORT>(10 + 20 * n++);
        CreateWindow(name.c_str(), "", WS_CHILD | WS_VISIBLE, x, 10, 10, 10, owner, 0, instance_, nullptr);
        Pump();
        EXPECT_EQ(SurfaceOf(owner).at(x + 5, 15), gdi::PixelFromColorref(c.color));
    }
    EXPECT_EQ(GetSysColor(-1), 0u);
    EXPECT_EQ(GetSysColor(COLOR_ENDCOLORS + 1), 0u);
}

TEST_F(ScreenTest, MovingAChildWithoutRepaintPaintsNothingAndWithRepaintBothPlaces) {
    HWND owner = Popup(0, 0, 200, 100);
    HWND child = CreateWindow("TestWindow", "", WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, owner, 0, instance_, nullptr);
    Pump();
    EXPECT_TRUE(AllPainted());
    // Without repaint neither the place left nor the new one is marked as needing paint.
    MoveWindow(child, 40, 10, 21, 20, FALSE);
    EXPECT_TRUE(AllPainted());
    MoveWindow(child, 80, 10, 21, 20, TRUE);
    EXPECT_TRUE(GetUpdateRect(child, nullptr, FALSE));
    RECT uncovered;
    EXPECT_TRUE(GetUpdateRect(owner, &uncovered, FALSE));
    // Only the place just left, 40 to 40 + 21, is invalid in the owner; the first place at 10
    // isn't part of it, as that move asked for no repaint.
    EXPECT_EQ(uncovered.left, 40);
    EXPECT_EQ(uncovered.right, 61);
}

}  // namespace
