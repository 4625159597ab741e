// Activation of top-level windows and the keyboard focus.
#include "platform/user/core/focus_activation.h"

#include "platform/user.h"
#include "platform/user/core/geometry.h"
#include "platform/user/core/window_calls.h"
#include "platform/user/core/window_core.h"

namespace platform::user {

namespace {

bool InTree(WindowCore& core, HWND root, HWND window) {
    return window != 0 && (window == root || IsChild(core, root, window));
}

// The window, then the windows it owns above it, as the order keeps them.
void BringGroupToTop(WindowCore& core, HWND window) {
    // The owner goes up first, so that the windows raised after it land above it.
    core.windows().bringToTop(window);
    const std::vector<HWND> order = core.windows().topLevel();
    // Going from the back keeps the owned windows in their own order: with A above B, B is raised
    // first and A then lands on top of it again.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (Window* w = core.find(*it); w && w->owner == window && *it != window) BringGroupToTop(core, *it);
}

bool CanBeActive(WindowCore& core, HWND handle, HWND except) {
    Window* w = core.find(handle);
    return w && handle != except && w->parent == 0 && w->visibleStyle() && !w->disabledStyle() && !w->destroying;
}

}  // namespace

// Handlers run inside each SendMessage here and may destroy windows or activate another one, so
// the state is read again after the calls that matter.
bool Activate(WindowCore& core, HWND window, ActivateHow how) {
    FocusState& f = core.focus();
    // A child stands for the top-level window it lies in.
    window = core.windows().root(window);
    Window* w = core.find(window);
    if (!w || w->disabledStyle()) return false;
    const HWND old = f.active;
    // The window is active already, so no message is sent and the order stays as it is.
    if (old == window) return true;
    if (old && core.find(old)) {
        const LRESULT allowed = SendMessage(core, old, WM_NCACTIVATE, FALSE, 0);
        // A refusal counts only while the old window still exists; when its handler destroyed it,
        // activation goes on as if it had agreed.
        if (allowed == 0 && how != ActivateHow::Forced && core.find(old)) return false;
        SendMessage(core, old, WM_ACTIVATE, WA_INACTIVE, MAKELONG(window, 0));
    }
    // The new window was destroyed while the old one was being told. The old one has already heard
    // that it is inactive, so no window is left active.
    if (!core.find(window)) {
        f.active = 0;
        return false;
    }
    f.active = window;
    if (!f.appActive) {
        // Set before the messages go out, so that a nested activation does not announce
        // WM_ACTIVATEAPP a second time.
        f.appActive = true;
        const std::vector<HWND> order = core.windows().topLevel();
        for (HWND h : order) SendMessage(core, h, WM_ACTIVATEAPP, TRUE, 0);
    }
    // A window already in front needs neither a new order nor repainting.
    if (core.windows().topLevel().empty() || core.windows().topLevel().front() != window) {
        BringGroupToTop(core, window);
        if (Window* top = core.find(window); top && top->visibleStyle())
            core.screen().invalidate(WindowBoxOnScreen(core, window));
    }
    SendMessage(core, window, WM_NCACTIVATE, TRUE, 0);
    // The WM_NCACTIVATE handler may have activated another window; this one is then not told that
    // it is active, and the result is false.
    if (f.active == window)
        SendMessage(core, window, WM_ACTIVATE, how == ActivateHow::Click ? WA_CLICKACTIVE : WA_ACTIVE,
                    MAKELONG(old, 0));
    return f.active == window;
}

void ActivateOtherThan(WindowCore& core, HWND gone) {
    FocusState& f = core.focus();
    Window* w = core.find(gone);
    HWND next = 0;
    // The owner comes first, even when other windows lie above it; only without a usable owner
    // does the order from the top decide.
    if (w && CanBeActive(core, w->owner, gone)) next = w->owner;
    if (!next)
        for (HWND h : core.windows().topLevel())
            if (CanBeActive(core, h, gone)) {
                next = h;
                break;
            }
    // Forced, because the window going away must not keep activation by answering 0. Activate also
    // sends it the messages for losing activation.
    if (next && Activate(core, next, ActivateHow::Forced)) return;
    // No successor took over, so the window is told here and nothing stays active.
    if (f.active == gone) {
        SendMessage(core, gone, WM_NCACTIVATE, FALSE, 0);
        SendMessage(core, gone, WM_ACTIVATE, WA_INACTIVE, 0);
        f.active = 0;
    }
    // The focus is dropped without WM_KILLFOCUS.
    if (InTree(core, gone, f.focus)) f.focus = 0;
}

void DeactivateApp(WindowCore& core) {
    FocusState& f = core.focus();
    if (!f.appActive) return;
    // Cleared before any message, so that a second loss of the keyboard reported meanwhile does
    // nothing.
    f.appActive = false;
    if (f.active && core.find(f.active)) {
        const HWND old = f.active;
        // When the window refuses, it stays in f.active, and ReactivateApp later finds it there
        // and leaves it active.
        if (SendMessage(core, old, WM_NCACTIVATE, FALSE, 0) != 0 && core.find(old)) {
            SendMessage(core, old, WM_ACTIVATE, WA_INACTIVE, 0);
            f.active = 0;
        }
    }
    const std::vector<HWND> order = core.windows().topLevel();
    // The handlers may destroy windows further down the copied list, hence the check before each
    // message.
    for (HWND h : order)
        if (core.find(h)) SendMessage(core, h, WM_ACTIVATEAPP, FALSE, 0);
}

void ReactivateApp(WindowCore& core) {
    FocusState& f = core.focus();
    if (f.appActive) return;
    HWND next = f.active;
    if (!next)
        for (HWND h : core.windows().topLevel())
            if (const Window* w = core.find(h); w && w->visibleStyle() && !w->disabledStyle()) {
                next = h;
                break;
            }
    // Activate sets appActive and tells the windows itself. The steps below serve the other two
    // cases: the active window was kept, or none could be chosen.
    if (next && next != f.active) {
        Activate(core, next, ActivateHow::Normal);  // tells WM_ACTIVATEAPP TRUE
        return;
    }
    f.appActive = true;
    const std::vector<HWND> order = core.windows().topLevel();
    for (HWND h : order)
        if (core.find(h)) SendMessage(core, h, WM_ACTIVATEAPP, TRUE, 0);
}

void ForgetWindow(WindowCore& core, HWND window) {
    FocusState& f = core.focus();
    // InTree asks IsChild, so this has to run while the window's children are still linked to it.
    // The windows get no message from here.
    if (InTree(core, window, f.focus)) f.focus = 0;
    if (InTree(core, window, f.capture)) f.capture = 0;
    if (f.active == window) f.active = 0;
}

// The result is the window active before, also when the activation was refused; 0 can mean an
// unknown window or that none was active.
HWND SetActiveWindow(WindowCore& core, HWND window) {
    HWND old = core.focus().active;
    if (!core.find(window)) return 0;
    Activate(core, window, ActivateHow::Normal);
    return old;
}

HWND GetActiveWindow(WindowCore& core) { return core.focus().active; }

HWND SetFocus(WindowCore& core, HWND window) {
    FocusState& f = core.focus();
    HWND old = f.focus;
    if (window == 0) {
        // Changed before the message, so that GetFocus in the handler already gives 0.
        f.focus = 0;
        if (old && core.find(old)) SendMessage(core, old, WM_KILLFOCUS, 0, 0);
        return old;
    }
    Window* w = core.find(window);
    if (!w) return 0;
    HWND root = core.windows().root(window);
    if (Window* r = core.find(root); !r || r->disabledStyle()) return 0;
    // The focus can only be in the active top-level window; if that one cannot be activated, the
    // focus stays where it was.
    if (f.active != root && !Activate(core, root, ActivateHow::Normal)) return 0;
    // Read again, because the activation messages may have moved the focus or destroyed the
    // window.
    old = f.focus;
    if (old == window || !core.find(window)) return old;
    f.focus = window;
    if (old && core.find(old)) SendMessage(core, old, WM_KILLFOCUS, window, 0);
    // The WM_KILLFOCUS handler may have set the focus elsewhere; WM_SETFOCUS would then tell this
    // window something untrue.
    if (f.focus == window && core.find(window)) SendMessage(core, window, WM_SETFOCUS, old, 0);
    if (f.focus == window) {
        const HWND top = core.windows().root(window);
        const Window* t = core.find(top);
        const WindowClass* wc = t ? core.classes().find(t->className) : nullptr;
        // A copy: what it does may change the classes.
        if (auto told = wc ? wc->focusMoved : nullptr) told(top, window);
    }
    return old;
}

HWND GetFocus(WindowCore& core) { return core.focus().focus; }

// Mouse capture: while a window holds it, every mouse message goes to that
// window, wherever the pointer is (see input.cpp), until it is released.
HWND SetCapture(WindowCore& core, HWND window) {
    HWND old = core.focus().capture;
    // An unknown window leaves the present capture in place.
    if (core.find(window)) core.focus().capture = window;
    return old;
}

void ReleaseCapture(WindowCore& core) { core.focus().capture = 0; }

HWND GetCapture(WindowCore& core) { return core.focus().capture; }

}  // namespace platform::user
