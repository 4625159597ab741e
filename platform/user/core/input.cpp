// Input from the host into the queue.
#include "platform/user/core/input.h"

#include <cstdlib>

#include "platform/user.h"
#include "platform/user/core/cursor.h"
#include "platform/user/core/focus_activation.h"
#include "platform/user/core/geometry.h"
#include "platform/user/core/hit_test.h"
#include "platform/user/core/message_pump.h"
#include "platform/user/core/window_calls.h"
#include "platform/user/core/window_class.h"
#include "platform/user/core/window_core.h"

namespace platform {

void KeyboardState::press(uint16_t key, bool isDown) {
    BYTE& s = state_[key & 0xFF];
    if (isDown) {
        // Only a press from the up state flips the low bit, so auto-repeat does not. From 0 a
        // press gives 0x81, the release 0x01, the next press 0x80 and its release 0.
        if (!(s & 0x80)) s ^= 0x01;  // each press toggles
        s |= 0x80;
    } else {
        s &= static_cast<BYTE>(~0x80);
    }
}

SHORT KeyboardState::get(uint16_t key) const {
    BYTE s = state_[key & 0xFF];
    // The high byte is filled so that a key held down reads as negative: 0x81 becomes 0xFF81,
    // which is -127. The low bit carries the toggle.
    return static_cast<SHORT>(((s & 0x80) ? 0xFF80 : 0) | (s & 0x01));
}

namespace user {

namespace {

constexpr uint32_t kDoubleClickTime = 500;

char FallbackCharacter(uint16_t key) {
    switch (key) {
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
        return static_cast<char>(key);
    default:
        return 0;
    }
}

// Reads the state at the moment of delivery, so a button event has to update the keys before it
// calls this.
WPARAM MouseKeys(WindowCore& core) {
    const KeyboardState& k = core.keys();
    WPARAM w = 0;
    if (k.down(VK_LBUTTON)) w |= MK_LBUTTON;
    if (k.down(VK_RBUTTON)) w |= MK_RBUTTON;
    if (k.down(VK_MBUTTON)) w |= MK_MBUTTON;
    if (k.down(VK_SHIFT)) w |= MK_SHIFT;
    if (k.down(VK_CONTROL)) w |= MK_CONTROL;
    return w;
}

// With the mouse captured the point can lie left of or above the client area. An x of 10 with the
// corner at 30 gives 0xFFEC, which reads as -20 in a signed 16-bit value.
LPARAM ClientPoint(WindowCore& core, HWND window, int x, int y) {
    POINT o = ClientOriginOnScreen(core, window);
    return MAKELONG(static_cast<WORD>(x - o.x), static_cast<WORD>(y - o.y));
}

// The enabled window that a disabled one waits for: the last visible
// enabled window it owns, through the chain of owners.
HWND EnabledPopupOf(WindowCore& core, HWND top) {
    for (HWND h : core.windows().topLevel()) {
        Window* w = core.find(h);
        if (!w || w->owner != top || !w->visibleStyle()) continue;
        // A window further down the chain of owners is preferred, even when the one in between is
        // enabled.
        if (HWND deeper = EnabledPopupOf(core, h)) return deeper;
        if (!w->disabledStyle()) return h;
    }
    return 0;
}

void DeliverKey(WindowCore& core, const InputEvent& e) {
    const bool isDown = e.kind == InputEvent::Kind::KeyDown;
    KeyboardState& keys = core.keys();
    // The modifiers follow the flags of each event, so a press or release that was missed is put
    // right by the next key.
    keys.press(VK_SHIFT, e.shift);
    keys.press(VK_CONTROL, e.control);
    keys.press(VK_MENU, e.alt);
    // The modifier keys are left out here because their state has just been set from the flags.
    if (e.virtualKey != VK_SHIFT && e.virtualKey != VK_CONTROL && e.virtualKey != VK_MENU)
        keys.press(e.virtualKey, isDown);
    // Alt with Ctrl types characters (AltGr); Alt alone and F10 are system keys.
    const bool alt = e.alt && !e.control;
    bool system = alt || e.virtualKey == VK_F10;
    HWND target = core.focus().focus;
    // Without a focus the active window gets the key, as a system key whatever Alt says.
    if (!target) {
        target = core.focus().active;
        system = true;
    }
    // Keys for a disabled window, or one inside a disabled parent, are dropped, though the key
    // state has already changed.
    if (!target || !ReallyEnabled(core, target)) return;
    char c = isDown ? e.character : 0;
    // With Ctrl held no character is made up, so only one supplied by the host counts.
    if (isDown && c == 0 && !e.control) c = FallbackCharacter(e.virtualKey);
    UINT message = isDown ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    core.queue().postInput(Make(core, target, message, e.virtualKey, KeyLParam(c, alt, e.repeat, !isDown)));
}

// Mouse messages of the non-client area come as many numbers below the
// client area's.
constexpr UINT kNonClientOffset = WM_LBUTTONDOWN - WM_NCLBUTTONDOWN;

LPARAM ScreenPoint(int x, int y) { return MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)); }

void DeliverMove(WindowCore& core, const InputEvent& e) {
    // The cursor follows the mouse even when no window receives the move.
    core.cursor().setPosition(POINT{static_cast<SHORT>(e.x), static_cast<SHORT>(e.y)});
    // Capture goes past the hit test, the enabled check and WM_SETCURSOR, and the point is given
    // in client coordinates wherever the mouse is.
    if (HWND capture = core.focus().capture) {
        core.queue().postInput(
            Make(core, capture, WM_MOUSEMOVE, MouseKeys(core), ClientPoint(core, capture, e.x, e.y)));
        return;
    }
    const Hit hit = HitAt(core, e.x, e.y, e.window);
    const HWND target = hit.window;
    if (!target || !ReallyEnabled(core, target)) return;
    // Sent at once, while the move itself waits in the queue; the handler may destroy the window,
    // hence the next check.
    SendMessage(core, target, WM_SETCURSOR, target, MAKELONG(static_cast<WORD>(hit.code), WM_MOUSEMOVE));
    if (!core.find(target)) return;
    // HTCLIENT is 1 and the frame parts lie above it, so HTNOWHERE and the negative codes produce
    // no mouse message.
    if (hit.code == HTCLIENT)
        core.queue().postInput(Make(core, target, WM_MOUSEMOVE, MouseKeys(core), ClientPoint(core, target, e.x, e.y)));
    else if (hit.code > HTCLIENT)
        core.queue().postInput(
            Make(core, target, WM_NCMOUSEMOVE, static_cast<WPARAM>(hit.code), ScreenPoint(e.x, e.y)));
}

// The double click of a press that follows the last one closely enough, in
// time and place, on the same window.
UINT WithDoubleClick(WindowCore& core, HWND target, UINT message, int x, int y, bool classWantsThem) {
    auto& last = core.keys().lastClick;
    const uint32_t now = core.host().milliseconds();
    // The metric is the full width of the area, so half of it is allowed either way, and the same
    // value is used for height: a width of 4 allows 2 pixels on each side.
    const int slop = GetSystemMetrics(core, SM_CXDOUBLECLK) / 2;
    if (classWantsThem && last.valid && last.window == target && last.message == message &&
        now - last.time <= kDoubleClickTime && std::abs(x - last.x) <= slop && std::abs(y - last.y) <= slop) {
        // The pair is used up, so a third quick press counts as a first one again.
        last.valid = false;
        // The double click's number is two above the press's in both groups: WM_LBUTTONDOWN 0x0201
        // gives 0x0203.
        return message + 2;
    }
    // Presses are remembered even for classes without double clicks. The stored message also keeps
    // different buttons, and frame and client presses, from pairing up.
    last = KeyboardState::Click{target, message, now, x, y, true};
    return message;
}

void DeliverButton(WindowCore& core, const InputEvent& e) {
    const bool isDown = e.kind == InputEvent::Kind::ButtonDown;
    static constexpr UINT kDown[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    static constexpr uint16_t kKey[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
    // A button number out of range counts as the left button.
    const int b = e.button >= 0 && e.button <= 2 ? e.button : 0;
    core.cursor().setPosition(POINT{static_cast<SHORT>(e.x), static_cast<SHORT>(e.y)});
    // Has to come before MouseKeys, so that a press includes its own button in wParam and a
    // release no longer does.
    core.keys().press(kKey[b], isDown);
    // The release's number is one above the press's.
    UINT message = isDown ? kDown[b] : kDown[b] + 1;
    // A captured press does not activate a window and is not turned into a double click.
    if (HWND capture = core.focus().capture) {
        core.queue().postInput(Make(core, capture, message, MouseKeys(core), ClientPoint(core, capture, e.x, e.y)));
        return;
    }
    const Hit hit = HitAt(core, e.x, e.y, e.window);
    HWND target = hit.window;
    if (!target) return;
    if (!ReallyEnabled(core, target)) {
        // A click on a window that a modal dialog has disabled brings the
        // dialog forward.
        if (isDown)
            if (HWND popup = EnabledPopupOf(core, core.windows().root(target)))
                Activate(core, popup, ActivateHow::Click);
        return;
    }
    if (isDown) {
        HWND top = core.windows().root(target);
        // The result is not looked at: the press is delivered even when the active window refuses
        // to give way.
        if (core.focus().active != top) Activate(core, top, ActivateHow::Click);
        // Activation sends messages whose handlers may destroy the target; the same holds for
        // WM_SETCURSOR below.
        if (!core.find(target)) return;
        SendMessage(core, target, WM_SETCURSOR, target, MAKELONG(static_cast<WORD>(hit.code), message));
        if (!core.find(target)) return;
    }
    if (hit.code == HTCLIENT) {
        if (isDown) {
            // Looked up only now, after the handlers have run, since an earlier pointer could be
            // stale.
            const Window* w = core.find(target);
            const WindowClass* wc = w ? core.classes().find(w->className) : nullptr;
            message = WithDoubleClick(core, target, message, e.x, e.y, wc && (wc->style & CS_DBLCLKS));
        }
        core.queue().postInput(Make(core, target, message, MouseKeys(core), ClientPoint(core, target, e.x, e.y)));
    } else if (hit.code > HTCLIENT) {
        // The frame takes double clicks whatever the class.
        UINT frameMessage = message - kNonClientOffset;
        // The press is turned into its frame message first, so the comparison with the last click
        // is made between frame messages. Releases are only shifted.
        if (isDown) frameMessage = WithDoubleClick(core, target, frameMessage, e.x, e.y, true);
        core.queue().postInput(Make(core, target, frameMessage, static_cast<WPARAM>(hit.code), ScreenPoint(e.x, e.y)));
    }
}

// The top-level window an event of a host that shows windows apart names.
HWND TopLevelNamed(WindowCore& core, const InputEvent& e) {
    // A child or unknown window counts as none.
    Window* w = core.find(e.window);
    return w && !w->parent ? e.window : 0;
}

// The desktop gave the keyboard to one of our windows: that one becomes the
// active window, or the dialog it waits for when it is disabled.
void DeliverFocus(WindowCore& core, const InputEvent& e) {
    // Comes first and whatever window is named, so that WM_ACTIVATEAPP is told in each case. It
    // may activate a window of its own choice, which the last step then replaces.
    ReactivateApp(core);
    HWND top = TopLevelNamed(core, e);
    if (!top || core.find(top)->className == kMenuClass) return;  // a menu is never active
    // The result can be 0 when no enabled window is owned; the active window then stays.
    if (!ReallyEnabled(core, top)) top = EnabledPopupOf(core, top);
    if (top && core.focus().active != top) Activate(core, top, ActivateHow::Normal);
}

void DeliverMoved(WindowCore& core, const InputEvent& e) {
    HWND top = TopLevelNamed(core, e);
    Window* w = core.find(top);
    // A position the window already has moves nothing and sends no messages.
    if (!w || (w->rect.left == e.x && w->rect.top == e.y)) return;
    MoveWindow(core, top, static_cast<SHORT>(e.x), static_cast<SHORT>(e.y), static_cast<SHORT>(w->width()),
               static_cast<SHORT>(w->height()), FALSE);
}

// The desktop's close button or keys: as the system menu's "Schließen",
// unless the window waits for a dialog of its own.
void DeliverClose(WindowCore& core, const InputEvent& e) {
    HWND top = TopLevelNamed(core, e);
    if (!top) return;
    // A disabled window is not closed; the window it waits for, if there is one, comes forward
    // instead.
    if (!ReallyEnabled(core, top)) {
        if (HWND popup = EnabledPopupOf(core, top)) Activate(core, popup, ActivateHow::Normal);
        return;
    }
    // Posted, not sent, so the window handles it from its message loop and can still decide
    // against closing.
    PostMessage(core, top, WM_SYSCOMMAND, SC_CLOSE, 0);
}

}  // namespace

// Keys and mouse events mostly end as messages in the queue, while changes of focus and position
// take effect before this returns. Handlers can therefore run inside the call.
void DeliverInput(WindowCore& core, const InputEvent& e) {
    switch (e.kind) {
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp:
        DeliverKey(core, e);
        break;
    case InputEvent::Kind::MouseMove:
        DeliverMove(core, e);
        break;
    case InputEvent::Kind::ButtonDown:
    case InputEvent::Kind::ButtonUp:
        DeliverButton(core, e);
        break;
    case InputEvent::Kind::FocusLost:
        DeactivateApp(core);
        break;
    case InputEvent::Kind::FocusGained:
        DeliverFocus(core, e);
        break;
    case InputEvent::Kind::WindowMoved:
        DeliverMoved(core, e);
        break;
    case InputEvent::Kind::CloseRequested:
        DeliverClose(core, e);
        break;
    case InputEvent::Kind::Exposed:
        core.screen().invalidateAll();
        break;
    case InputEvent::Kind::Quit:
        EndSession(core);
        break;
    }
}

void EndSession(WindowCore& core) {
    // A copy, because destroying windows changes the list, and one DestroyWindow may take others
    // with it; those are skipped by the check.
    const std::vector<HWND> order = core.windows().topLevel();
    for (HWND h : order)
        if (core.find(h)) DestroyWindow(core, h);
    // Comes after the windows are gone, so their destruction is finished before the message loop
    // is told to end.
    PostQuitMessage(core, 0);
}

}  // namespace user
}  // namespace platform
