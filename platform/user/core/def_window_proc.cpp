// Default processing of window messages.
#include <algorithm>
#include <cstring>

#include "platform/gdi/graphics.h"
#include "platform/user.h"
#include "platform/user/core/nonclient.h"
#include "platform/user/core/system_colors.h"
#include "platform/user/core/system_menu.h"
#include "platform/user/core/window_calls.h"
#include "platform/user/core/window_core.h"
#include "platform/user/core/window_move.h"

namespace platform::user {

namespace {

// Asks the parent first. A parent using the default handling asks its own parent in turn, so the
// question climbs to the top, and the first window to return nonzero settles the shape. If none
// does, the window's class cursor is used.
LRESULT SetCursorDefault(WindowCore& core, Window& w, HWND handle, WPARAM wParam, LPARAM lParam) {
    // A child lets its parent decide first.
    if (w.parent && SendMessage(core, w.parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
    // The parent's procedure may have destroyed this window, so `w` is no longer used and the
    // handle is looked up again.
    Window* again = core.find(handle);
    if (!again) return FALSE;
    if (static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam))) == HTCLIENT) {
        const WindowClass* wc = core.classes().find(again->className);
        if (wc && wc->cursor) {
            SetCursor(core, wc->cursor);
            return TRUE;
        }
    }
    return FALSE;
}

LRESULT SystemCommand(WindowCore& core, HWND handle, WPARAM command, LPARAM lParam) {
    // The low four bits can carry a hit-test code, as in SC_MOVE | HTCAPTION, so they are masked
    // off to find the command itself.
    switch (command & 0xFFF0) {
    case SC_MOVE: {
        if (!core.menus().commandEnabled(handle, SC_MOVE)) return 0;
        // The title bar's code in the low bits: dragged with the mouse.
        const bool byMouse = (command & 0x000F) == HTCAPTION;
        // The coordinates are signed 16-bit values, since a point can lie left of or above the
        // origin.
        const POINT grab{static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam))),
                         static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam)))};
        RunMoveLoop(core, handle, byMouse, grab);
        return 0;
    }
    case SC_MOUSEMENU:
        TrackSystemMenu(core, handle, true);
        return 0;
    case SC_KEYMENU:
        // Alt+Space opens the system menu; the platform has no menu bars.
        if (lParam == ' ') TrackSystemMenu(core, handle, false);
        return 0;
    case SC_CLOSE: {
        Window* w = core.find(handle);
        const WindowClass* wc = w ? core.classes().find(w->className) : nullptr;
        // A greyed Close item, or a class without closing, closes nothing.
        if (!core.menus().commandEnabled(handle, SC_CLOSE)) return 0;
        if (wc && (wc->style & CS_NOCLOSE)) return 0;
        // WM_CLOSE is sent instead of destroying the window here, so its procedure can ask the
        // user or refuse.
        SendMessage(core, handle, WM_CLOSE, 0, 0);
        return 0;
    }
    default:
        return 0;
    }
}

}  // namespace

LRESULT DefWindowProc(WindowCore& core, HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = core.find(handle);
    if (!w) return 0;
    switch (message) {
    case WM_NCCREATE:
    case WM_QUERYENDSESSION:
        // Zero would mean refusal for these two: the window would not be created, or the session
        // would not end.
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(core, handle);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // Nothing is drawn, but the BeginPaint and EndPaint pair marks the area as painted;
        // without it WM_PAINT would keep coming.
        BeginPaint(core, handle, &ps);
        EndPaint(core, handle, &ps);
        return 0;
    }
    case WM_NCPAINT:
        DrawFrame(core, handle, core.focus().active == handle);
        return 0;
    case WM_NCACTIVATE:
        DrawFrame(core, handle, wParam != 0);
        // TRUE lets the change of activation go ahead.
        return TRUE;
    case WM_ERASEBKGND: {
        const WindowClass* wc = core.classes().find(w->className);
        // A class without a background brush erases nothing, and the 0 tells the sender so.
        if (!wc || !wc->background) return 0;
        if (IsSystemColorBrush(wc->background)) {
            // A system colour is stored in the class as its index plus one, so that index 0
            // differs from no brush. COLOR_WINDOW + 1 thus fills with COLOR_WINDOW. wParam is the
            // device context to draw on.
            FillWithSystemColor(core, wParam, wc->background - 1);
            return 1;
        }
        RECT client;
        GetClientRect(core, handle, &client);
        core.graphics().fillRect(wParam, &client, wc->background);
        return 1;
    }
    case WM_ACTIVATE:
        if (wParam != WA_INACTIVE) SetFocus(core, handle);
        return 0;
    case WM_SETCURSOR:
        return SetCursorDefault(core, *w, handle, wParam, lParam);
    case WM_MOUSEACTIVATE:
        // This is MA_ACTIVATE: the window is activated and still receives the click.
        return 1;
    case WM_SYSCOMMAND:
        return SystemCommand(core, handle, wParam, lParam);
    // Bit 29 of lParam is set while Alt is held. The command goes to the root window because the
    // focus may be in a child, and it passes the same checks as the menu's Close item.
    case WM_SYSKEYDOWN:
        // Alt+F4 asks the top-level window to close.
        if (wParam == VK_F4 && (static_cast<DWORD>(lParam) & (1u << 29)))
            SendMessage(core, core.windows().root(handle), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_SYSCHAR:
        if (wParam == ' ') SendMessage(core, core.windows().root(handle), WM_SYSCOMMAND, SC_KEYMENU, ' ');
        return 0;
    case WM_NCHITTEST:
        return HitTestFrame(core, handle, static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam))),
                            static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam))));
    case WM_NCLBUTTONDOWN:
        if (w->parent) return 0;
        // HTCAPTION in the low bits is what tells SystemCommand that the move is a mouse drag, and
        // lParam carries the point where it was grabbed.
        if (wParam == HTCAPTION) SendMessage(core, handle, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam);
        if (wParam == HTSYSMENU) SendMessage(core, handle, WM_SYSCOMMAND, SC_MOUSEMENU | HTSYSMENU, lParam);
        return 0;
    case WM_NCLBUTTONDBLCLK:
        // A double click on the system menu box closes the window.
        if (!w->parent && wParam == HTSYSMENU) SendMessage(core, handle, WM_SYSCOMMAND, SC_CLOSE, lParam);
        return 0;
    case WM_SETTEXT: {
        const char* text = static_cast<const char*>(FarPointer(core, lParam));
        w->title = text ? text : "";
        // WS_CAPTION is made of two bits, so both are compared; a window with just a border has
        // one of them and no title bar to redraw.
        if ((w->style & WS_CAPTION) == WS_CAPTION && w->visibleStyle())
            DrawFrame(core, handle, core.focus().active == handle);
        return TRUE;
    }
    case WM_GETTEXT: {
        char* buffer = static_cast<char*>(FarPointer(core, lParam));
        if (!buffer || wParam == 0) return 0;
        // wParam is the buffer's size including the terminating zero. A size of 5 with the title
        // "Notepad" copies "Note" and returns 4. The size of 0 was turned away above, as
        // subtracting 1 from it would wrap round to a huge count.
        const size_t n = std::min<size_t>(w->title.size(), wParam - 1u);
        std::memcpy(buffer, w->title.data(), n);
        buffer[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        // The terminating zero is not counted, so a buffer for WM_GETTEXT needs one byte more.
        return static_cast<LRESULT>(w->title.size());
    default:
        return 0;
    }
}

}  // namespace platform::user
