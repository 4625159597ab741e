/*
 * Turns the desktop's events into the platform's input events and waits for them. The wait loop
 * passes each desktop event to the caller's translate function, which may queue no input, one or
 * several, and hands back the oldest. Typed text arrives as Unicode and leaves as cp1252, one
 * character to an event.
 */
#include "platform/host/win32/win32_input.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/host/dialog_scale.h"
#include "platform/kernel/cp1252.h"
#include "platform/virtual_keys.h"

namespace platform::win32 {

namespace {

// A character without a cp1252 byte becomes 0; its key event is still queued.
char Cp1252Of(char32_t c) {
    const std::optional<BYTE> byte = cp1252::FromUnicode(c);
    return byte ? static_cast<char>(*byte) : 0;
}

void SetModifiers(InputEvent& in, const Event& e) {
    in.shift = e.shift;
    in.control = e.control;
    in.alt = e.alt;
}

}  // namespace

// Codes outside these ranges become 0: VK_VOLUME_MUTE (0xAD), for example, lies between VK_SCROLL
// and VK_OEM_1.
uint16_t PlatformKey(uint16_t k) {
    const bool known = k == VK_BACK || k == VK_TAB || k == VK_CLEAR || k == VK_RETURN ||
                       (k >= VK_SHIFT && k <= VK_CAPITAL) || k == VK_ESCAPE || (k >= VK_SPACE && k <= VK_HELP) ||
                       (k >= '0' && k <= '9') || (k >= 'A' && k <= 'Z') || (k >= VK_LWIN && k <= VK_APPS) ||
                       (k >= VK_NUMPAD0 && k <= VK_F24) || k == VK_NUMLOCK || k == VK_SCROLL ||
                       (k >= VK_OEM_1 && k <= VK_OEM_3) || (k >= VK_OEM_4 && k <= VK_OEM_7) || k == VK_OEM_102;
    return known ? k : 0;
}

bool TranslateKeyboard(const Event& e, std::deque<InputEvent>& out) {
    InputEvent in;
    SetModifiers(in, e);
    in.window = static_cast<uint16_t>(e.window);
    switch (e.kind) {
    case Event::Kind::KeyDown:
    case Event::Kind::KeyUp: {
        const bool down = e.kind == Event::Kind::KeyDown;
        in.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
        in.virtualKey = PlatformKey(e.virtualKey);
        in.repeat = e.repeat;
        if (down && !e.text.empty()) in.character = Cp1252Of(e.text[0]);
        out.push_back(in);
        // One key press can type several characters: "^x" gives the key with '^', then a key-down
        // that carries 'x' but no key code.
        for (size_t i = 1; down && i < e.text.size(); ++i) {
            InputEvent more;
            SetModifiers(more, e);
            more.kind = InputEvent::Kind::KeyDown;
            more.character = Cp1252Of(e.text[i]);
            out.push_back(more);
        }
        return true;
    }
    case Event::Kind::Text:
        in.kind = InputEvent::Kind::KeyDown;
        for (char32_t c : e.text) {
            in.character = Cp1252Of(c);
            out.push_back(in);
        }
        return true;
    default:
        return false;
    }
}

InputEvent MouseEvent(const Event& e, int x, int y) {
    InputEvent in;
    SetModifiers(in, e);
    // Any kind but the two button ones comes out as a move, so callers must pass mouse events
    // only.
    in.kind = e.kind == Event::Kind::ButtonDown ? InputEvent::Kind::ButtonDown
              : e.kind == Event::Kind::ButtonUp ? InputEvent::Kind::ButtonUp
                                                : InputEvent::Kind::MouseMove;
    in.button = e.button;
    in.x = x;
    in.y = y;
    in.window = static_cast<uint16_t>(e.window);
    return in;
}

// Queued input is returned at once, whatever the deadline. The deadline is a point in time, not a
// duration, so going round again after an event that queued nothing does not lengthen the wait.
std::optional<InputEvent> WaitForInput(Display& display, std::deque<InputEvent>& pending, uint32_t deadline,
                                       const std::function<void(const Event&)>& translate) {
    for (;;) {
        if (!pending.empty()) {
            InputEvent next = pending.front();
            pending.pop_front();
            return next;
        }
        auto event = display.wait(deadline == Host::kNoDeadline ? std::nullopt : std::optional<uint32_t>(deadline));
        if (!event) return std::nullopt;
        translate(*event);
    }
}

int DialogScaleOf(const Display& display) {
    std::string warning;
    // getenv gives null when the variable is unset. A warning is only printed; the scale returned
    // is used either way.
    const int scale = DialogScaleFor(static_cast<float>(display.dpi()), std::getenv("VELKARIS_SCALE"), warning);
    if (!warning.empty()) std::fprintf(stderr, "%s\n", warning.c_str());
    return scale;
}

}  // namespace platform::win32
