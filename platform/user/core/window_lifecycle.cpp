// Making, showing, moving and destroying windows.
#include <algorithm>
#include <cstring>

#include "platform/kernel/faults.h"
#include "platform/user.h"
#include "platform/user/core/cursor_update.h"
#include "platform/user/core/far_pointers.h"
#include "platform/user/core/focus_activation.h"
#include "platform/user/core/geometry.h"
#include "platform/user/core/paint.h"
#include "platform/user/core/window_calls.h"
#include "platform/user/core/window_core.h"

namespace platform::user {

namespace {

SHORT Default(SHORT v) { return v == CW_USEDEFAULT ? 0 : v; }

gdi::Box ScreenBox(const Window& w) { return gdi::Box{w.rect.left, w.rect.top, w.rect.right, w.rect.bottom}; }

// The top-level window's surface starts as what the screen shows under it.
// A window over the whole screen keeps its pixels where the display shows
// them from, when the host has such a place to give.
void TakePictureUnder(WindowCore& core, Window& w) {
    auto& screen = core.screen();
    screen.ensure(core.host());
    gdi::Box box = ScreenBox(w);
    if (box == gdi::Box{0, 0, screen.width(), screen.height()}) {
        gdi::Surface shown = core.host().displaySurface();
        if (shown.width() == box.width() && shown.height() == box.height()) {
            screen.snapshotInto(box, core.windows(), shown);
            w.surface = std::make_unique<gdi::Surface>(std::move(shown));
            w.surfaceShown = true;
            return;
        }
    }
    w.surface = std::make_unique<gdi::Surface>(screen.snapshot(box, core.windows()));
}

void SendDestroy(WindowCore& core, HWND handle) {
    SendMessage(core, handle, WM_DESTROY, 0, 0);
    Window* w = core.find(handle);
    if (!w) return;
    const std::vector<HWND> children = w->children;
    for (HWND c : children) {
        if (Window* child = core.find(c)) child->destroying = true;
        SendDestroy(core, c);
    }
}

void Forget(WindowCore& core, HWND handle) {
    Window* w = core.find(handle);
    if (!w) return;
    const std::vector<HWND> children = w->children;
    for (HWND c : children) Forget(core, c);
    SendMessage(core, handle, WM_NCDESTROY, 0, 0);
    core.timers().killAll(handle);
    core.queue().removeFor(handle);
    core.menus().forget(handle);
    core.windows().remove(handle);
}

bool Activating(SHORT command) {
    return command != SW_SHOWNOACTIVATE && command != SW_SHOWNA && command != SW_SHOWMINNOACTIVE &&
           command != SW_HIDE && command != SW_MINIMIZE;
}

// Takes a window off the screen; activation and focus move on.
void Hide(WindowCore& core, HWND handle) {
    Window* w = core.find(handle);
    if (!w || !w->visibleStyle()) return;
    const bool hadFocus = core.focus().focus == handle || IsChild(core, handle, core.focus().focus);
    w->style &= ~WS_VISIBLE;
    if (w->parent == 0) {
        core.screen().invalidate(ScreenBox(*w));
        if (core.focus().active == handle) ActivateOtherThan(core, handle);
        UpdateCursorShape(core);
    } else {
        gdi::Box under{w->rect.left, w->rect.top, w->rect.right, w->rect.bottom};
        Invalidate(core, w->parent, &under, true);
        if (hadFocus) SetFocus(core, 0);
    }
}

}  // namespace

HWND CreateWindowEx(WindowCore& core, DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, SHORT x, SHORT y,
                    SHORT width, SHORT height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
    if (!className) return 0;
    if (core.faults().shouldFail(Fault::CreateWindowEx)) return 0;
    const WindowClass* wc = core.classes().find(className);
    if (!wc) return 0;
    const bool child = (style & WS_CHILD) != 0;
    if (child && !core.find(parent)) return 0;

    Window record;
    record.procedure = wc->procedure;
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
        record.owner = parent ? core.windows().root(parent) : 0;
        // Windows owned by a topmost window are topmost too.
        if (core.windows().isTopmost(record.owner)) record.exStyle |= WS_EX_TOPMOST;
        TakePictureUnder(core, record);
    }
    HWND handle = core.windows().create(std::move(record));
    if (!handle) return 0;
    if (!child && core.observers().topLevelCreated) core.observers().topLevelCreated(handle);

    CREATESTRUCT cs{param,      instance,  menu,   parent, height, width, y, x, static_cast<LONG>(style),
                    windowName, className, exStyle};
    ScopedFarPointer createInfo(core.pointers(), &cs);
    if (SendMessage(core, handle, WM_CREATE, 0, createInfo.token()) == -1) {
        DestroyWindow(core, handle);
        return 0;
    }
    if (!core.find(handle)) return 0;
    if (style & WS_VISIBLE) ShowWindow(core, handle, SW_SHOW);
    return core.find(handle) ? handle : 0;
}

BOOL DestroyWindow(WindowCore& core, HWND handle) {
    Window* w = core.find(handle);
    if (!w || w->destroying) return FALSE;
    w->destroying = true;
    // The windows it owns go first.
    const std::vector<HWND> top = core.windows().topLevel();
    for (HWND o : top)
        if (Window* owned = core.find(o); owned && owned->owner == handle) DestroyWindow(core, o);
    if (!core.find(handle)) return TRUE;
    Hide(core, handle);
    ForgetWindow(core, handle);
    SendDestroy(core, handle);
    Forget(core, handle);
    return TRUE;
}

BOOL IsWindow(WindowCore& core, HWND window) { return core.find(window) ? TRUE : FALSE; }
BOOL IsWindowVisible(WindowCore& core, HWND window) { return ReallyVisible(core, window) ? TRUE : FALSE; }
BOOL IsWindowEnabled(WindowCore& core, HWND window) {
    Window* w = core.find(window);
    return w && !w->disabledStyle() ? TRUE : FALSE;
}

BOOL IsChild(WindowCore& core, HWND parent, HWND window) {
    for (Window* w = core.find(window); w && w->parent; w = core.find(w->parent))
        if (w->parent == parent) return TRUE;
    return FALSE;
}

HWND GetParent(WindowCore& core, HWND window) {
    Window* w = core.find(window);
    if (!w) return 0;
    return w->parent ? w->parent : w->owner;
}

BOOL ShowWindow(WindowCore& core, HWND handle, SHORT command) {
    Window* w = core.find(handle);
    if (!w) return FALSE;
    const bool was = w->visibleStyle();
    const bool show = command != SW_HIDE;
    const bool topLevel = w->parent == 0;
    if (show == was) {
        if (show && topLevel && Activating(command) && core.focus().active != handle)
            Activate(core, handle, ActivateHow::Normal);
        return was ? TRUE : FALSE;
    }
    SendMessage(core, handle, WM_SHOWWINDOW, show ? 1 : 0, 0);
    w = core.find(handle);
    if (!w) return was ? TRUE : FALSE;
    if (show) {
        w->style |= WS_VISIBLE;
        Invalidate(core, handle, nullptr, true);
        if (topLevel) {
            if (Activating(command)) core.windows().bringToTop(handle);
            core.screen().invalidate(ScreenBox(*w));
            if (Activating(command) && !w->disabledStyle()) Activate(core, handle, ActivateHow::Normal);
            PaintFrameAndEraseNow(core, handle);
            UpdateCursorShape(core);
        }
    } else {
        Hide(core, handle);
    }
    return was ? TRUE : FALSE;
}

BOOL EnableWindow(WindowCore& core, HWND handle, BOOL enable) {
    Window* w = core.find(handle);
    if (!w) return FALSE;
    const bool wasDisabled = w->disabledStyle();
    if (wasDisabled == !enable) return wasDisabled ? TRUE : FALSE;
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
        auto& focus = core.focus();
        if (focus.focus == handle || IsChild(core, handle, focus.focus)) SetFocus(core, 0);
        if (focus.capture == handle || IsChild(core, handle, focus.capture)) focus.capture = 0;
    }
    SendMessage(core, handle, WM_ENABLE, enable ? 1 : 0, 0);
    return wasDisabled ? TRUE : FALSE;
}

BOOL MoveWindow(WindowCore& core, HWND handle, SHORT x, SHORT y, SHORT width, SHORT height, BOOL repaint) {
    Window* w = core.find(handle);
    if (!w) return FALSE;
    width = std::max<SHORT>(0, width);
    height = std::max<SHORT>(0, height);
    const RECT old = w->rect;
    const bool resized = old.right - old.left != width || old.bottom - old.top != height;
    const bool moved = old.left != x || old.top != y;
    w->rect = RECT{x, y, static_cast<SHORT>(x + width), static_cast<SHORT>(y + height)};
    const bool visible = ReallyVisible(core, handle);
    if (w->parent == 0) {
        if (resized) {
            // Keep what the window shows; the new part shows what is under it.
            auto& screen = core.screen();
            screen.ensure(core.host());
            gdi::Surface grown = screen.snapshot(ScreenBox(*w), core.windows(), handle);
            if (w->surface)
                for (int row = 0; row < std::min(grown.height(), w->surface->height()); ++row)
                    std::copy(w->surface->row(row), w->surface->row(row) + std::min(grown.width(), w->surface->width()),
                              grown.row(row));
            w->surface = std::make_unique<gdi::Surface>(std::move(grown));
            w->surfaceShown = false;
            w->changed.clear();
            w->changed.add(gdi::Box{0, 0, width, height});
        }
        if (visible) {
            core.screen().invalidate(gdi::Box{old.left, old.top, old.right, old.bottom});
            core.screen().invalidate(ScreenBox(*w));
        }
    } else if (repaint) {
        gdi::Box before{old.left, old.top, old.right, old.bottom};
        Invalidate(core, w->parent, &before, true);
    }
    // Without repaint a child is not painted again, not even when its size
    // changes: the caller asks for painting when it wants it. A top-level
    // window that changed size has a new surface to paint.
    if (repaint || (resized && w->parent == 0)) {
        Invalidate(core, handle, nullptr, true);
        if (visible && w->parent == 0) PaintFrameAndEraseNow(core, handle);
    }
    if (moved) {
        POINT origin = ClientOriginOnScreen(core, handle);
        SendMessage(core, handle, WM_MOVE, 0, MAKELONG(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
    }
    if (resized && core.find(handle)) {
        RECT client;
        GetClientRect(core, handle, &client);
        SendMessage(core, handle, WM_SIZE, 0,
                    MAKELONG(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
    }
    return TRUE;
}

}  // namespace platform::user
