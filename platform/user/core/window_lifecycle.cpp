// Making, showing, moving and destroying windows, and their words and texts.
#include <algorithm>
#include <cstring>

#include "platform/kernel/faults.h"
#include "platform/user.h"
#include "platform/user/core/access.h"
#include "platform/user/core/cursor_update.h"
#include "platform/user/core/far_pointers.h"
#include "platform/user/core/focus_activation.h"
#include "platform/user/core/geometry.h"
#include "platform/user/core/paint.h"

using namespace platform::user;
using platform::Window;
namespace gdi = platform::gdi;

namespace {

SHORT Default(SHORT v) { return v == CW_USEDEFAULT ? 0 : v; }

gdi::Box ScreenBox(const Window& w) { return gdi::Box{w.rect.left, w.rect.top, w.rect.right, w.rect.bottom}; }

// The top-level window's surface starts as what the screen shows under it.
// A window over the whole screen keeps its pixels where the display shows
// them from, when the host has such a place to give.
void TakePictureUnder(Window& w) {
    auto& screen = Sys().screen();
    screen.ensure(TheHost());
    gdi::Box box = ScreenBox(w);
    if (box == gdi::Box{0, 0, screen.width(), screen.height()}) {
        gdi::Surface shown = TheHost().displaySurface();
        if (shown.width() == box.width() && shown.height() == box.height()) {
            screen.snapshotInto(box, Windows(), shown);
            w.surface = std::make_unique<gdi::Surface>(std::move(shown));
            w.surfaceShown = true;
            return;
        }
    }
    w.surface = std::make_unique<gdi::Surface>(screen.snapshot(box, Windows()));
}

void SendDestroy(HWND handle) {
    SendMessage(handle, WM_DESTROY, 0, 0);
    Window* w = Find(handle);
    if (!w) return;
    const std::vector<HWND> children = w->children;
    for (HWND c : children) {
        if (Window* child = Find(c)) child->destroying = true;
        SendDestroy(c);
    }
}

void Forget(HWND handle) {
    Window* w = Find(handle);
    if (!w) return;
    const std::vector<HWND> children = w->children;
    for (HWND c : children) Forget(c);
    SendMessage(handle, WM_NCDESTROY, 0, 0);
    Sys().timers().killAll(handle);
    Sys().queue().removeFor(handle);
    Sys().menus().forget(handle);
    Windows().remove(handle);
}

bool Activating(SHORT command) {
    return command != SW_SHOWNOACTIVATE && command != SW_SHOWNA && command != SW_SHOWMINNOACTIVE &&
           command != SW_HIDE && command != SW_MINIMIZE;
}

// Takes a window off the screen; activation and focus move on.
void Hide(HWND handle) {
    Window* w = Find(handle);
    if (!w || !w->visibleStyle()) return;
    const bool hadFocus = Sys().focus().focus == handle || IsChild(handle, Sys().focus().focus);
    w->style &= ~WS_VISIBLE;
    if (w->parent == 0) {
        Sys().screen().invalidate(ScreenBox(*w));
        if (Sys().focus().active == handle) ActivateOtherThan(handle);
        UpdateCursorShape();
    } else {
        gdi::Box under{w->rect.left, w->rect.top, w->rect.right, w->rect.bottom};
        Invalidate(w->parent, &under, true);
        if (hadFocus) SetFocus(0);
    }
}

}  // namespace

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, SHORT x,
                    SHORT y, SHORT width, SHORT height, HWND parent, HMENU menu,
                    HINSTANCE instance, void* param) {
    if (!className) return 0;
    if (platform::TheDesktop().faults().shouldFail(platform::Fault::CreateWindowEx)) return 0;
    const platform::WindowClass* wc = Sys().classes().find(className);
    if (!wc) return 0;
    const bool child = (style & WS_CHILD) != 0;
    if (child && !Find(parent)) return 0;

    Window record;
    record.proc = wc->proc;
    record.className = wc->name;
    record.title = windowName ? windowName : "";
    record.style = style & ~WS_VISIBLE;
    record.exStyle = exStyle;
    record.instance = instance;
    x = Default(x);
    y = Default(y);
    width = std::max<SHORT>(0, Default(width));
    height = std::max<SHORT>(0, Default(height));
    record.rect = RECT{x, y, static_cast<SHORT>(x + width), static_cast<SHORT>(y + height)};
    record.extraBytes.resize(static_cast<size_t>(wc->windowExtra));
    if (child) {
        record.parent = parent;
        record.id = menu;
    } else {
        record.owner = parent ? Windows().root(parent) : 0;
        // Windows owned by a topmost window are topmost too.
        if (Windows().isTopmost(record.owner)) record.exStyle |= WS_EX_TOPMOST;
        TakePictureUnder(record);
    }
    HWND handle = Windows().create(std::move(record));
    if (!handle) return 0;
    if (!child && Sys().observers().topLevelCreated) Sys().observers().topLevelCreated(handle);

    CREATESTRUCT cs{param, instance, menu, parent, height, width, y, x,
                    static_cast<LONG>(style), windowName, className, exStyle};
    platform::ScopedFarPointer createInfo(&cs);
    if (SendMessage(handle, WM_CREATE, 0, createInfo.token()) == -1) {
        DestroyWindow(handle);
        return 0;
    }
    if (!Find(handle)) return 0;
    if (style & WS_VISIBLE) ShowWindow(handle, SW_SHOW);
    return Find(handle) ? handle : 0;
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, SHORT x, SHORT y,
                  SHORT width, SHORT height, HWND parent, HMENU menu, HINSTANCE instance,
                  void* param) {
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu,
                          instance, param);
}

BOOL DestroyWindow(HWND handle) {
    Window* w = Find(handle);
    if (!w || w->destroying) return FALSE;
    w->destroying = true;
    // The windows it owns go first.
    const std::vector<HWND> top = Windows().topLevel();
    for (HWND o : top)
        if (Window* owned = Find(o); owned && owned->owner == handle) DestroyWindow(o);
    if (!Find(handle)) return TRUE;
    Hide(handle);
    ForgetWindow(handle);
    SendDestroy(handle);
    Forget(handle);
    return TRUE;
}

BOOL IsWindow(HWND window) { return Find(window) ? TRUE : FALSE; }
BOOL IsWindowVisible(HWND window) { return ReallyVisible(window) ? TRUE : FALSE; }
BOOL IsWindowEnabled(HWND window) {
    Window* w = Find(window);
    return w && !w->disabledStyle() ? TRUE : FALSE;
}

BOOL IsChild(HWND parent, HWND window) {
    for (Window* w = Find(window); w && w->parent; w = Find(w->parent))
        if (w->parent == parent) return TRUE;
    return FALSE;
}

HWND GetParent(HWND window) {
    Window* w = Find(window);
    if (!w) return 0;
    return w->parent ? w->parent : w->owner;
}

BOOL ShowWindow(HWND handle, SHORT command) {
    Window* w = Find(handle);
    if (!w) return FALSE;
    const bool was = w->visibleStyle();
    const bool show = command != SW_HIDE;
    const bool topLevel = w->parent == 0;
    if (show == was) {
        if (show && topLevel && Activating(command) && Sys().focus().active != handle)
            Activate(handle, ActivateHow::Normal);
        return was ? TRUE : FALSE;
    }
    SendMessage(handle, WM_SHOWWINDOW, show ? 1 : 0, 0);
    w = Find(handle);
    if (!w) return was ? TRUE : FALSE;
    if (show) {
        w->style |= WS_VISIBLE;
        Invalidate(handle, nullptr, true);
        if (topLevel) {
            if (Activating(command)) Windows().bringToTop(handle);
            Sys().screen().invalidate(ScreenBox(*w));
            if (Activating(command) && !w->disabledStyle()) Activate(handle, ActivateHow::Normal);
            PaintFrameAndEraseNow(handle);
            UpdateCursorShape();
        }
    } else {
        Hide(handle);
    }
    return was ? TRUE : FALSE;
}

BOOL EnableWindow(HWND handle, BOOL enable) {
    Window* w = Find(handle);
    if (!w) return FALSE;
    const bool wasDisabled = w->disabledStyle();
    if (wasDisabled == !enable) return wasDisabled ? TRUE : FALSE;
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
        auto& focus = Sys().focus();
        if (focus.focus == handle || IsChild(handle, focus.focus)) SetFocus(0);
        if (focus.capture == handle || IsChild(handle, focus.capture)) focus.capture = 0;
    }
    SendMessage(handle, WM_ENABLE, enable ? 1 : 0, 0);
    return wasDisabled ? TRUE : FALSE;
}

BOOL MoveWindow(HWND handle, SHORT x, SHORT y, SHORT width, SHORT height, BOOL repaint) {
    Window* w = Find(handle);
    if (!w) return FALSE;
    width = std::max<SHORT>(0, width);
    height = std::max<SHORT>(0, height);
    const RECT old = w->rect;
    const bool resized = old.right - old.left != width || old.bottom - old.top != height;
    const bool moved = old.left != x || old.top != y;
    w->rect = RECT{x, y, static_cast<SHORT>(x + width), static_cast<SHORT>(y + height)};
    const bool visible = ReallyVisible(handle);
    if (w->parent == 0) {
        if (resized) {
            // Keep what the window shows; the new part shows what is under it.
            auto& screen = Sys().screen();
            screen.ensure(TheHost());
            gdi::Surface grown = screen.snapshot(ScreenBox(*w), Windows(), handle);
            if (w->surface)
                for (int row = 0; row < std::min(grown.height(), w->surface->height()); ++row)
                    std::copy(w->surface->row(row),
                              w->surface->row(row) + std::min(grown.width(), w->surface->width()),
                              grown.row(row));
            w->surface = std::make_unique<gdi::Surface>(std::move(grown));
            w->surfaceShown = false;
            w->changed.clear();
            w->changed.add(gdi::Box{0, 0, width, height});
        }
        if (visible) {
            Sys().screen().invalidate(gdi::Box{old.left, old.top, old.right, old.bottom});
            Sys().screen().invalidate(ScreenBox(*w));
        }
    } else if (repaint) {
        gdi::Box before{old.left, old.top, old.right, old.bottom};
        Invalidate(w->parent, &before, true);
    }
    // Without repaint a child is not painted again, not even when its size
    // changes: the caller asks for painting when it wants it. A top-level
    // window that changed size has a new surface to paint.
    if (repaint || (resized && w->parent == 0)) {
        Invalidate(handle, nullptr, true);
        if (visible && w->parent == 0) PaintFrameAndEraseNow(handle);
    }
    if (moved) {
        POINT origin = ClientOriginOnScreen(handle);
        SendMessage(handle, WM_MOVE, 0, MAKELONG(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
    }
    if (resized && Find(handle)) {
        RECT client;
        GetClientRect(handle, &client);
        SendMessage(handle, WM_SIZE, 0, MAKELONG(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
    }
    return TRUE;
}

void GetWindowRect(HWND window, LPRECT rect) {
    if (!rect) return;
    gdi::Box b = WindowBoxOnScreen(window);
    *rect = RECT{static_cast<SHORT>(b.left), static_cast<SHORT>(b.top), static_cast<SHORT>(b.right),
                 static_cast<SHORT>(b.bottom)};
}

void ClientToScreen(HWND window, LPPOINT point) {
    if (!point || !Find(window)) return;
    POINT o = ClientOriginOnScreen(window);
    point->x = static_cast<SHORT>(point->x + o.x);
    point->y = static_cast<SHORT>(point->y + o.y);
}

void ScreenToClient(HWND window, LPPOINT point) {
    if (!point || !Find(window)) return;
    POINT o = ClientOriginOnScreen(window);
    point->x = static_cast<SHORT>(point->x - o.x);
    point->y = static_cast<SHORT>(point->y - o.y);
}

HWND WindowFromPoint(POINT point) { return WindowAt(point.x, point.y); }

void SetWindowText(HWND window, LPCSTR text) {
    platform::ScopedFarPointer p(text ? text : "");
    SendMessage(window, WM_SETTEXT, 0, p.token());
}

SHORT GetWindowText(HWND window, LPSTR buffer, SHORT capacity) {
    if (!buffer || capacity <= 0) return 0;
    buffer[0] = 0;
    platform::ScopedFarPointer p(buffer);
    return static_cast<SHORT>(SendMessage(window, WM_GETTEXT, static_cast<WPARAM>(capacity), p.token()));
}

SHORT GetWindowTextLength(HWND window) {
    return static_cast<SHORT>(SendMessage(window, WM_GETTEXTLENGTH, 0, 0));
}

WORD GetWindowWord(HWND window, SHORT index) {
    Window* w = Find(window);
    if (!w) return 0;
    switch (index) {
        case GWW_HINSTANCE: return w->instance;
        case GWW_HWNDPARENT: return w->parent ? w->parent : w->owner;
        case GWW_ID: return w->id;
        default: break;
    }
    if (index < 0 || static_cast<size_t>(index) + 2 > w->extraBytes.size()) return 0;
    return static_cast<WORD>(w->extraBytes[index] | (w->extraBytes[index + 1] << 8));
}

WORD SetWindowWord(HWND window, SHORT index, WORD value) {
    Window* w = Find(window);
    if (!w) return 0;
    WORD previous = GetWindowWord(window, index);
    if (index == GWW_ID) {
        w->id = value;
    } else if (index >= 0 && static_cast<size_t>(index) + 2 <= w->extraBytes.size()) {
        w->extraBytes[index] = static_cast<BYTE>(value);
        w->extraBytes[index + 1] = static_cast<BYTE>(value >> 8);
    }
    return previous;
}

LONG GetWindowLong(HWND window, SHORT index) {
    Window* w = Find(window);
    if (!w) return 0;
    switch (index) {
        case GWL_STYLE: return static_cast<LONG>(w->style);
        case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
        default: break;
    }
    if (index < 0 || static_cast<size_t>(index) + 4 > w->extraBytes.size()) return 0;
    DWORD v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | w->extraBytes[index + i];
    return static_cast<LONG>(v);
}

LONG SetWindowLong(HWND window, SHORT index, LONG value) {
    Window* w = Find(window);
    if (!w) return 0;
    LONG previous = GetWindowLong(window, index);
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

SHORT GetDlgCtrlID(HWND window) {
    Window* w = Find(window);
    return w && w->parent ? static_cast<SHORT>(w->id) : 0;
}
