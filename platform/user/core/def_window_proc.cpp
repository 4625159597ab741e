// Default processing of window messages.
#include <algorithm>
#include <cstring>

#include "platform/gdi.h"
#include "platform/user.h"
#include "platform/user/core/access.h"
#include "platform/user/core/nonclient.h"
#include "platform/user/core/system_colors.h"
#include "platform/user/core/system_menu.h"
#include "platform/user/core/window_move.h"

using namespace platform::user;

namespace {

LRESULT SetCursorDefault(platform::Window& w, HWND handle, WPARAM wParam, LPARAM lParam) {
    // A child lets its parent decide first.
    if (w.parent && SendMessage(w.parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
    platform::Window* again = Find(handle);
    if (!again) return FALSE;
    if (static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam))) == HTCLIENT) {
        const platform::WindowClass* wc = Sys().classes().find(again->className);
        if (wc && wc->cursor) {
            SetCursor(wc->cursor);
            return TRUE;
        }
    }
    return FALSE;
}

LRESULT SystemCommand(HWND handle, WPARAM command, LPARAM lParam) {
    switch (command & 0xFFF0) {
        case SC_MOVE: {
            if (!Sys().menus().commandEnabled(handle, SC_MOVE)) return 0;
            // The title bar's code in the low bits: dragged with the mouse.
            const bool byMouse = (command & 0x000F) == HTCAPTION;
            const POINT grab{static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam))),
                             static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam)))};
            RunMoveLoop(handle, byMouse, grab);
            return 0;
        }
        case SC_MOUSEMENU: TrackSystemMenu(handle, true); return 0;
        case SC_KEYMENU:
            // Alt+Space opens the system menu; the platform has no menu bars.
            if (lParam == ' ') TrackSystemMenu(handle, false);
            return 0;
        case SC_CLOSE: {
            platform::Window* w = Find(handle);
            const platform::WindowClass* wc = w ? Sys().classes().find(w->className) : nullptr;
            // A greyed Close item, or a class without closing, closes nothing.
            if (!Sys().menus().commandEnabled(handle, SC_CLOSE)) return 0;
            if (wc && (wc->style & CS_NOCLOSE)) return 0;
            SendMessage(handle, WM_CLOSE, 0, 0);
            return 0;
        }
        default: return 0;
    }
}

}  // namespace

LRESULT DefWindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    platform::Window* w = Find(handle);
    if (!w) return 0;
    switch (message) {
        case WM_NCCREATE:
        case WM_QUERYENDSESSION: return TRUE;
        case WM_CLOSE: DestroyWindow(handle); return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            BeginPaint(handle, &ps);
            EndPaint(handle, &ps);
            return 0;
        }
        case WM_NCPAINT: DrawFrame(handle, Sys().focus().active == handle); return 0;
        case WM_NCACTIVATE: DrawFrame(handle, wParam != 0); return TRUE;
        case WM_ERASEBKGND: {
            const platform::WindowClass* wc = Sys().classes().find(w->className);
            if (!wc || !wc->background) return 0;
            if (IsSystemColorBrush(wc->background)) {
                FillWithSystemColor(wParam, wc->background - 1);
                return 1;
            }
            RECT client;
            GetClientRect(handle, &client);
            FillRect(wParam, &client, wc->background);
            return 1;
        }
        case WM_ACTIVATE:
            if (wParam != WA_INACTIVE) SetFocus(handle);
            return 0;
        case WM_SETCURSOR: return SetCursorDefault(*w, handle, wParam, lParam);
        case WM_MOUSEACTIVATE: return 1;
        case WM_SYSCOMMAND: return SystemCommand(handle, wParam, lParam);
        case WM_SYSKEYDOWN:
            // Alt+F4 asks the top-level window to close.
            if (wParam == VK_F4 && (static_cast<DWORD>(lParam) & (1u << 29)))
                SendMessage(Windows().root(handle), WM_SYSCOMMAND, SC_CLOSE, 0);
            return 0;
        case WM_SYSCHAR:
            if (wParam == ' ') SendMessage(Windows().root(handle), WM_SYSCOMMAND, SC_KEYMENU, ' ');
            return 0;
        case WM_NCHITTEST:
            return HitTestFrame(handle, static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam))),
                                static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam))));
        case WM_NCLBUTTONDOWN:
            if (w->parent) return 0;
            if (wParam == HTCAPTION) SendMessage(handle, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam);
            if (wParam == HTSYSMENU) SendMessage(handle, WM_SYSCOMMAND, SC_MOUSEMENU | HTSYSMENU, lParam);
            return 0;
        case WM_NCLBUTTONDBLCLK:
            // A double click on the system menu box closes the window.
            if (!w->parent && wParam == HTSYSMENU) SendMessage(handle, WM_SYSCOMMAND, SC_CLOSE, lParam);
            return 0;
        case WM_SETTEXT: {
            const char* text = static_cast<const char*>(FarPointer(lParam));
            w->title = text ? text : "";
            if ((w->style & WS_CAPTION) == WS_CAPTION && w->visibleStyle())
                DrawFrame(handle, Sys().focus().active == handle);
            return TRUE;
        }
        case WM_GETTEXT: {
            char* buffer = static_cast<char*>(FarPointer(lParam));
            if (!buffer || wParam == 0) return 0;
            const size_t n = std::min<size_t>(w->title.size(), wParam - 1u);
            std::memcpy(buffer, w->title.data(), n);
            buffer[n] = 0;
            return static_cast<LRESULT>(n);
        }
        case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->title.size());
        default: return 0;
    }
}
