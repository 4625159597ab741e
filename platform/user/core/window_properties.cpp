// Where windows are, their texts, words and longs.
#include "platform/user/core/far_pointers.h"
#include "platform/user/core/geometry.h"
#include "platform/user/core/window_calls.h"
#include "platform/user/core/window_core.h"

namespace platform::user {

void GetWindowRect(WindowCore& core, HWND window, LPRECT rect) {
    if (!rect) return;
    gdi::Box b = WindowBoxOnScreen(core, window);
    *rect = RECT{static_cast<SHORT>(b.left), static_cast<SHORT>(b.top), static_cast<SHORT>(b.right),
                 static_cast<SHORT>(b.bottom)};
}

void GetClientRect(WindowCore& core, HWND window, LPRECT rect) {
    if (!rect) return;
    *rect = RECT{0, 0, 0, 0};
    Window* w = core.find(window);
    if (!w) return;
    gdi::Box c = ClientBoxOf(core, *w);
    rect->right = static_cast<SHORT>(c.width());
    rect->bottom = static_cast<SHORT>(c.height());
}

void ClientToScreen(WindowCore& core, HWND window, LPPOINT point) {
    if (!point || !core.find(window)) return;
    POINT o = ClientOriginOnScreen(core, window);
    point->x = static_cast<SHORT>(point->x + o.x);
    point->y = static_cast<SHORT>(point->y + o.y);
}

void ScreenToClient(WindowCore& core, HWND window, LPPOINT point) {
    if (!point || !core.find(window)) return;
    POINT o = ClientOriginOnScreen(core, window);
    point->x = static_cast<SHORT>(point->x - o.x);
    point->y = static_cast<SHORT>(point->y - o.y);
}

HWND WindowFromPoint(WindowCore& core, POINT point) { return WindowAt(core, point.x, point.y); }

void SetWindowText(WindowCore& core, HWND window, LPCSTR text) {
    ScopedFarPointer p(core.pointers(), text ? text : "");
    SendMessage(core, window, WM_SETTEXT, 0, p.token());
}

SHORT GetWindowText(WindowCore& core, HWND window, LPSTR buffer, SHORT capacity) {
    if (!buffer || capacity <= 0) return 0;
    buffer[0] = 0;
    ScopedFarPointer p(core.pointers(), buffer);
    return static_cast<SHORT>(SendMessage(core, window, WM_GETTEXT, static_cast<WPARAM>(capacity), p.token()));
}

SHORT GetWindowTextLength(WindowCore& core, HWND window) {
    return static_cast<SHORT>(SendMessage(core, window, WM_GETTEXTLENGTH, 0, 0));
}

WORD GetWindowWord(WindowCore& core, HWND window, SHORT index) {
    Window* w = core.find(window);
    if (!w) return 0;
    switch (index) {
    case GWW_HINSTANCE:
        return w->instance;
    case GWW_HWNDPARENT:
        return w->parent ? w->parent : w->owner;
    case GWW_ID:
        return w->id;
    default:
        break;
    }
    if (index < 0 || static_cast<size_t>(index) + 2 > w->extraBytes.size()) return 0;
    return static_cast<WORD>(w->extraBytes[index] | (w->extraBytes[index + 1] << 8));
}

WORD SetWindowWord(WindowCore& core, HWND window, SHORT index, WORD value) {
    Window* w = core.find(window);
    if (!w) return 0;
    WORD previous = GetWindowWord(core, window, index);
    if (index == GWW_ID) {
        w->id = value;
    } else if (index >= 0 && static_cast<size_t>(index) + 2 <= w->extraBytes.size()) {
        w->extraBytes[index] = static_cast<BYTE>(value);
        w->extraBytes[index + 1] = static_cast<BYTE>(value >> 8);
    }
    return previous;
}

LONG GetWindowLong(WindowCore& core, HWND window, SHORT index) {
    Window* w = core.find(window);
    if (!w) return 0;
    switch (index) {
    case GWL_STYLE:
        return static_cast<LONG>(w->style);
    case GWL_EXSTYLE:
        return static_cast<LONG>(w->exStyle);
    default:
        break;
    }
    if (index < 0 || static_cast<size_t>(index) + 4 > w->extraBytes.size()) return 0;
    DWORD v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | w->extraBytes[index + i];
    return static_cast<LONG>(v);
}

LONG SetWindowLong(WindowCore& core, HWND window, SHORT index, LONG value) {
    Window* w = core.find(window);
    if (!w) return 0;
    LONG previous = GetWindowLong(core, window, index);
    if (index == GWL_STYLE) {
        // Visibility and enabling change through their own calls.
        const DWORD keep = WS_VISIBLE | WS_DISABLED;
        w->style = (static_cast<DWORD>(value) & ~keep) | (w->style & keep);
    } else if (index == GWL_EXSTYLE) {
        w->exStyle = static_cast<DWORD>(value);
    } else if (index >= 0 && static_cast<size_t>(index) + 4 <= w->extraBytes.size()) {
        for (int i = 0; i < 4; ++i) w->extraBytes[index + i] = static_cast<BYTE>(static_cast<DWORD>(value) >> (8 * i));
    }
    return previous;
}

SHORT GetDlgCtrlID(WindowCore& core, HWND window) {
    Window* w = core.find(window);
    return w && w->parent ? static_cast<SHORT>(w->id) : 0;
}

}  // namespace platform::user
