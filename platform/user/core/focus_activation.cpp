// Activation of top-level windows and the keyboard focus.
#include "platform/user/core/focus_activation.h"

#include "platform/user.h"
#include "platform/user/core/access.h"
#include "platform/user/dialogs/dialog_manager.h"
#include "platform/user/core/geometry.h"

namespace platform::user {

namespace {

bool InTree(HWND root, HWND window) {
    return window != 0 && (window == root || IsChild(root, window));
}

// The window, then the windows it owns above it, as the order keeps them.
void BringGroupToTop(HWND window) {
    Windows().bringToTop(window);
    const std::vector<HWND> order = Windows().topLevel();
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (Window* w = Find(*it); w && w->owner == window && *it != window) BringGroupToTop(*it);
}

bool CanBeActive(HWND handle, HWND except) {
    Window* w = Find(handle);
    return w && handle != except && w->parent == 0 && w->visibleStyle() && !w->disabledStyle() &&
           !w->destroying;
}

}  // namespace

bool Activate(HWND window, ActivateHow how) {
    FocusState& f = Sys().focus();
    window = Windows().root(window);
    Window* w = Find(window);
    if (!w || w->disabledStyle()) return false;
    const HWND old = f.active;
    if (old == window) return true;
    if (old && Find(old)) {
        const LRESULT allowed = SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        if (allowed == 0 && how != ActivateHow::Forced && Find(old)) return false;
        SendMessage(old, WM_ACTIVATE, WA_INACTIVE, MAKELONG(window, 0));
    }
    if (!Find(window)) {
        f.active = 0;
        return false;
    }
    f.active = window;
    if (!f.appActive) {
        f.appActive = true;
        const std::vector<HWND> order = Windows().topLevel();
        for (HWND h : order) SendMessage(h, WM_ACTIVATEAPP, TRUE, 0);
    }
    if (Windows().topLevel().empty() || Windows().topLevel().front() != window) {
        BringGroupToTop(window);
        if (Window* top = Find(window); top && top->visibleStyle())
            Sys().screen().invalidate(WindowBoxOnScreen(window));
    }
    SendMessage(window, WM_NCACTIVATE, TRUE, 0);
    if (f.active == window)
        SendMessage(window, WM_ACTIVATE, how == ActivateHow::Click ? WA_CLICKACTIVE : WA_ACTIVE,
                    MAKELONG(old, 0));
    return f.active == window;
}

void ActivateOtherThan(HWND gone) {
    FocusState& f = Sys().focus();
    Window* w = Find(gone);
    HWND next = 0;
    if (w && CanBeActive(w->owner, gone)) next = w->owner;
    if (!next)
        for (HWND h : Windows().topLevel())
            if (CanBeActive(h, gone)) {
                next = h;
                break;
            }
    if (next && Activate(next, ActivateHow::Forced)) return;
    if (f.active == gone) {
        SendMessage(gone, WM_NCACTIVATE, FALSE, 0);
        SendMessage(gone, WM_ACTIVATE, WA_INACTIVE, 0);
        f.active = 0;
    }
    if (InTree(gone, f.focus)) f.focus = 0;
}

void DeactivateApp() {
    FocusState& f = Sys().focus();
    if (!f.appActive) return;
    f.appActive = false;
    if (f.active && Find(f.active)) {
        const HWND old = f.active;
        if (SendMessage(old, WM_NCACTIVATE, FALSE, 0) != 0 && Find(old)) {
            SendMessage(old, WM_ACTIVATE, WA_INACTIVE, 0);
            f.active = 0;
        }
    }
    const std::vector<HWND> order = Windows().topLevel();
    for (HWND h : order)
        if (Find(h)) SendMessage(h, WM_ACTIVATEAPP, FALSE, 0);
}

void ReactivateApp() {
    FocusState& f = Sys().focus();
    if (f.appActive) return;
    HWND next = f.active;
    if (!next)
        for (HWND h : Windows().topLevel())
            if (const Window* w = Find(h); w && w->visibleStyle() && !w->disabledStyle()) {
                next = h;
                break;
            }
    if (next && next != f.active) {
        Activate(next, ActivateHow::Normal);  // tells WM_ACTIVATEAPP TRUE
        return;
    }
    f.appActive = true;
    const std::vector<HWND> order = Windows().topLevel();
    for (HWND h : order)
        if (Find(h)) SendMessage(h, WM_ACTIVATEAPP, TRUE, 0);
}

void ForgetWindow(HWND window) {
    FocusState& f = Sys().focus();
    if (InTree(window, f.focus)) f.focus = 0;
    if (InTree(window, f.capture)) f.capture = 0;
    if (f.active == window) f.active = 0;
}

}  // namespace platform::user

using namespace platform::user;

HWND SetActiveWindow(HWND window) {
    HWND old = Sys().focus().active;
    if (!Find(window)) return 0;
    Activate(window, ActivateHow::Normal);
    return old;
}

HWND GetActiveWindow(void) { return Sys().focus().active; }

HWND SetFocus(HWND window) {
    platform::FocusState& f = Sys().focus();
    HWND old = f.focus;
    if (window == 0) {
        f.focus = 0;
        if (old && Find(old)) SendMessage(old, WM_KILLFOCUS, 0, 0);
        return old;
    }
    platform::Window* w = Find(window);
    if (!w) return 0;
    HWND root = Windows().root(window);
    if (platform::Window* r = Find(root); !r || r->disabledStyle()) return 0;
    if (f.active != root && !Activate(root, ActivateHow::Normal)) return 0;
    old = f.focus;
    if (old == window || !Find(window)) return old;
    f.focus = window;
    if (old && Find(old)) SendMessage(old, WM_KILLFOCUS, window, 0);
    if (f.focus == window && Find(window)) SendMessage(window, WM_SETFOCUS, old, 0);
    if (HWND dialog = DialogOf(window); dialog && f.focus == window) CheckDefaultButton(dialog, window);
    return old;
}

HWND GetFocus(void) { return Sys().focus().focus; }

