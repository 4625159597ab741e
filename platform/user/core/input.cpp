// Input from the host into the queue.
#include "platform/user/core/input.h"

#include <cstdlib>

#include "platform/user.h"
#include "platform/user/core/access.h"
#include "platform/user/core/cursor.h"
#include "platform/user/core/focus_activation.h"
#include "platform/user/core/geometry.h"
#include "platform/user/core/hit_test.h"
#include "platform/user/core/window_class.h"
#include "platform/user/core/message_pump.h"

namespace platform {

void KeyboardState::press(uint16_t key, bool isDown) {
    BYTE& s = state_[key & 0xFF];
    if (isDown) {
        if (!(s & 0x80)) s ^= 0x01;  // each press toggles
        s |= 0x80;
    } else {
        s &= static_cast<BYTE>(~0x80);
    }
}

SHORT KeyboardState::get(uint16_t key) const {
    BYTE s = state_[key & 0xFF];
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
        case VK_ESCAPE: return static_cast<char>(key);
        default: return 0;
    }
}

WPARAM MouseKeys() {
    const KeyboardState& k = Sys().keys();
    WPARAM w = 0;
    if (k.down(VK_LBUTTON)) w |= MK_LBUTTON;
    if (k.down(VK_RBUTTON)) w |= MK_RBUTTON;
    if (k.down(VK_MBUTTON)) w |= MK_MBUTTON;
    if (k.down(VK_SHIFT)) w |= MK_SHIFT;
    if (k.down(VK_CONTROL)) w |= MK_CONTROL;
    return w;
}

LPARAM ClientPoint(HWND window, int x, int y) {
    POINT o = ClientOriginOnScreen(window);
    return MAKELONG(static_cast<WORD>(x - o.x), static_cast<WORD>(y - o.y));
}

// The enabled window that a disabled one waits for: the last visible
// enabled window it owns, through the chain of owners.
HWND EnabledPopupOf(HWND top) {
    for (HWND h : Windows().topLevel()) {
        Window* w = Find(h);
        if (!w || w->owner != top || !w->visibleStyle()) continue;
        if (HWND deeper = EnabledPopupOf(h)) return deeper;
        if (!w->disabledStyle()) return h;
    }
    return 0;
}

void DeliverKey(const InputEvent& e) {
    const bool isDown = e.kind == InputEvent::Kind::KeyDown;
    KeyboardState& keys = Sys().keys();
    keys.press(VK_SHIFT, e.shift);
    keys.press(VK_CONTROL, e.control);
    keys.press(VK_MENU, e.alt);
    if (e.virtualKey != VK_SHIFT && e.virtualKey != VK_CONTROL && e.virtualKey != VK_MENU)
        keys.press(e.virtualKey, isDown);
    // Alt with Ctrl types characters (AltGr); Alt alone and F10 are system keys.
    const bool alt = e.alt && !e.control;
    bool system = alt || e.virtualKey == VK_F10;
    HWND target = Sys().focus().focus;
    if (!target) {
        target = Sys().focus().active;
        system = true;
    }
    if (!target || !ReallyEnabled(target)) return;
    char c = isDown ? e.character : 0;
    if (isDown && c == 0 && !e.control) c = FallbackCharacter(e.virtualKey);
    UINT message = isDown ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    Sys().queue().postInput(Make(target, message, e.virtualKey, KeyLParam(c, alt, e.repeat, !isDown)));
}

// Mouse messages of the non-client area come as many numbers below the
// client area's.
constexpr UINT kNonClientOffset = WM_LBUTTONDOWN - WM_NCLBUTTONDOWN;

LPARAM ScreenPoint(int x, int y) { return MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)); }

void DeliverMove(const InputEvent& e) {
    TheDesktop().cursor().setPosition(POINT{static_cast<SHORT>(e.x), static_cast<SHORT>(e.y)});
    if (HWND capture = Sys().focus().capture) {
        Sys().queue().postInput(Make(capture, WM_MOUSEMOVE, MouseKeys(), ClientPoint(capture, e.x, e.y)));
        return;
    }
    const Hit hit = HitAt(e.x, e.y, e.window);
    const HWND target = hit.window;
    if (!target || !ReallyEnabled(target)) return;
    SendMessage(target, WM_SETCURSOR, target, MAKELONG(static_cast<WORD>(hit.code), WM_MOUSEMOVE));
    if (!Find(target)) return;
    if (hit.code == HTCLIENT)
        Sys().queue().postInput(Make(target, WM_MOUSEMOVE, MouseKeys(), ClientPoint(target, e.x, e.y)));
    else if (hit.code > HTCLIENT)
        Sys().queue().postInput(Make(target, WM_NCMOUSEMOVE, static_cast<WPARAM>(hit.code), ScreenPoint(e.x, e.y)));
}

// The double click of a press that follows the last one closely enough, in
// time and place, on the same window.
UINT WithDoubleClick(HWND target, UINT message, int x, int y, bool classWantsThem) {
    auto& last = Sys().keys().lastClick;
    const uint32_t now = TheHost().milliseconds();
    const int slop = GetSystemMetrics(SM_CXDOUBLECLK) / 2;
    if (classWantsThem && last.valid && last.window == target && last.message == message &&
        now - last.time <= kDoubleClickTime && std::abs(x - last.x) <= slop && std::abs(y - last.y) <= slop) {
        last.valid = false;
        return message + 2;
    }
    last = KeyboardState::Click{target, message, now, x, y, true};
    return message;
}

void DeliverButton(const InputEvent& e) {
    const bool isDown = e.kind == InputEvent::Kind::ButtonDown;
    static constexpr UINT kDown[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    static constexpr uint16_t kKey[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
    const int b = e.button >= 0 && e.button <= 2 ? e.button : 0;
    TheDesktop().cursor().setPosition(POINT{static_cast<SHORT>(e.x), static_cast<SHORT>(e.y)});
    Sys().keys().press(kKey[b], isDown);
    UINT message = isDown ? kDown[b] : kDown[b] + 1;
    if (HWND capture = Sys().focus().capture) {
        Sys().queue().postInput(Make(capture, message, MouseKeys(), ClientPoint(capture, e.x, e.y)));
        return;
    }
    const Hit hit = HitAt(e.x, e.y, e.window);
    HWND target = hit.window;
    if (!target) return;
    if (!ReallyEnabled(target)) {
        // A click on a window that a modal dialog has disabled brings the
        // dialog forward.
        if (isDown)
            if (HWND popup = EnabledPopupOf(Windows().root(target))) Activate(popup, ActivateHow::Click);
        return;
    }
    if (isDown) {
        HWND top = Windows().root(target);
        if (Sys().focus().active != top) Activate(top, ActivateHow::Click);
        if (!Find(target)) return;
        SendMessage(target, WM_SETCURSOR, target, MAKELONG(static_cast<WORD>(hit.code), message));
        if (!Find(target)) return;
    }
    if (hit.code == HTCLIENT) {
        if (isDown) {
            const Window* w = Find(target);
            const platform::WindowClass* wc = w ? Sys().classes().find(w->className) : nullptr;
            message = WithDoubleClick(target, message, e.x, e.y, wc && (wc->style & CS_DBLCLKS));
        }
        Sys().queue().postInput(Make(target, message, MouseKeys(), ClientPoint(target, e.x, e.y)));
    } else if (hit.code > HTCLIENT) {
        // The frame takes double clicks whatever the class.
        UINT frameMessage = message - kNonClientOffset;
        if (isDown) frameMessage = WithDoubleClick(target, frameMessage, e.x, e.y, true);
        Sys().queue().postInput(Make(target, frameMessage, static_cast<WPARAM>(hit.code), ScreenPoint(e.x, e.y)));
    }
}

// The top-level window an event of a host that shows windows apart names.
HWND TopLevelNamed(const InputEvent& e) {
    Window* w = Find(e.window);
    return w && !w->parent ? e.window : 0;
}

// The desktop gave the keyboard to one of our windows: that one becomes the
// active window, or the dialog it waits for when it is disabled.
void DeliverFocus(const InputEvent& e) {
    ReactivateApp();
    HWND top = TopLevelNamed(e);
    if (!top || Find(top)->className == kMenuClass) return;  // a menu is never active
    if (!ReallyEnabled(top)) top = EnabledPopupOf(top);
    if (top && Sys().focus().active != top) Activate(top, ActivateHow::Normal);
}

void DeliverMoved(const InputEvent& e) {
    HWND top = TopLevelNamed(e);
    Window* w = Find(top);
    if (!w || (w->rect.left == e.x && w->rect.top == e.y)) return;
    MoveWindow(top, static_cast<SHORT>(e.x), static_cast<SHORT>(e.y), static_cast<SHORT>(w->width()),
               static_cast<SHORT>(w->height()), FALSE);
}

// The desktop's close button or keys: as the system menu's "Schließen",
// unless the window waits for a dialog of its own.
void DeliverClose(const InputEvent& e) {
    HWND top = TopLevelNamed(e);
    if (!top) return;
    if (!ReallyEnabled(top)) {
        if (HWND popup = EnabledPopupOf(top)) Activate(popup, ActivateHow::Normal);
        return;
    }
    PostMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
}

}  // namespace

void DeliverInput(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::KeyDown:
        case InputEvent::Kind::KeyUp: DeliverKey(e); break;
        case InputEvent::Kind::MouseMove: DeliverMove(e); break;
        case InputEvent::Kind::ButtonDown:
        case InputEvent::Kind::ButtonUp: DeliverButton(e); break;
        case InputEvent::Kind::FocusLost: DeactivateApp(); break;
        case InputEvent::Kind::FocusGained: DeliverFocus(e); break;
        case InputEvent::Kind::WindowMoved: DeliverMoved(e); break;
        case InputEvent::Kind::CloseRequested: DeliverClose(e); break;
        case InputEvent::Kind::Exposed: Sys().screen().invalidateAll(); break;
        case InputEvent::Kind::Quit: EndSession(); break;
    }
}

void EndSession() {
    const std::vector<HWND> order = Windows().topLevel();
    for (HWND h : order)
        if (Find(h)) DestroyWindow(h);
    PostQuitMessage(0);
}

}  // namespace user
}  // namespace platform
