/*
 * Turns SDL events into the platform's input events and runs the wait that delivers them one at a
 * time. WaitForInput hands each SDL event to its caller's function, which can pass it to
 * TranslateKeyboard and TranslateMouse; what they make of it goes into the caller's queue, and the
 * wait takes its answers from the front of that queue. A key-down is joined with the text SDL
 * queued behind it, so one SDL event may give several platform events or none. No state is kept
 * here between calls: the queue belongs to the caller, and held modifiers come from the event or
 * from SDL.
 */
#include "platform/host/sdl/sdl_input.h"

#include <iterator>
#include <optional>
#include <utility>

#include "platform/host/key_characters.h"
#include "platform/kernel/cp1252.h"
#include "platform/virtual_keys.h"

namespace platform::sdl {

namespace {

// Keys with a fixed virtual key, whatever the layout.
// clang-format off
constexpr std::pair<SDL_Keycode, uint16_t> kFixedKeys[] = {
    {SDLK_BACKSPACE, VK_BACK},        {SDLK_TAB, VK_TAB},
    {SDLK_CLEAR, VK_CLEAR},           {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN},       {SDLK_LSHIFT, VK_SHIFT},
    {SDLK_RSHIFT, VK_SHIFT},          {SDLK_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, VK_CONTROL},         {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},             {SDLK_PAUSE, VK_PAUSE},
    {SDLK_CAPSLOCK, VK_CAPITAL},      {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_SPACE, VK_SPACE},           {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT},         {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},             {SDLK_LEFT, VK_LEFT},
    {SDLK_UP, VK_UP},                 {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},             {SDLK_SELECT, VK_SELECT},
    {SDLK_EXECUTE, VK_EXECUTE},       {SDLK_PRINTSCREEN, VK_SNAPSHOT},
    {SDLK_INSERT, VK_INSERT},         {SDLK_DELETE, VK_DELETE},
    {SDLK_HELP, VK_HELP},             {SDLK_LGUI, VK_LWIN},
    {SDLK_RGUI, VK_RWIN},             {SDLK_APPLICATION, VK_APPS},
    {SDLK_KP_0, VK_NUMPAD0},          {SDLK_KP_1, VK_NUMPAD1},
    {SDLK_KP_2, VK_NUMPAD2},          {SDLK_KP_3, VK_NUMPAD3},
    {SDLK_KP_4, VK_NUMPAD4},          {SDLK_KP_5, VK_NUMPAD5},
    {SDLK_KP_6, VK_NUMPAD6},          {SDLK_KP_7, VK_NUMPAD7},
    {SDLK_KP_8, VK_NUMPAD8},          {SDLK_KP_9, VK_NUMPAD9},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY},  {SDLK_KP_PLUS, VK_ADD},
    {SDLK_KP_COMMA, VK_SEPARATOR},    {SDLK_KP_MINUS, VK_SUBTRACT},
    {SDLK_KP_PERIOD, VK_DECIMAL},     {SDLK_KP_DIVIDE, VK_DIVIDE},
    {SDLK_NUMLOCKCLEAR, VK_NUMLOCK},  {SDLK_SCROLLLOCK, VK_SCROLL},
};
// clang-format on

// Punctuation by its place on the keyboard (the places of a US keyboard).
constexpr std::pair<SDL_Scancode, uint16_t> kPlacedKeys[] = {
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1},   {SDL_SCANCODE_EQUALS, VK_OEM_PLUS},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA},   {SDL_SCANCODE_MINUS, VK_OEM_MINUS},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD}, {SDL_SCANCODE_SLASH, VK_OEM_2},
    {SDL_SCANCODE_GRAVE, VK_OEM_3},       {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5},   {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7},  {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102},
    {SDL_SCANCODE_NONUSHASH, VK_OEM_5},
};

// Zero stands for a character without a byte in the code page, so callers can still count it as a
// key.
char Cp1252FromCodePoint(char32_t c) {
    const std::optional<BYTE> byte = cp1252::FromUnicode(c);
    return byte ? static_cast<char>(*byte) : 0;
}

}  // namespace

// The keycode is tried before the place, so a Latin layout keeps its own letters: on a French
// keyboard the key at the US Q gives SDLK_a and so 'A'. A Cyrillic keycode matches nothing in the
// first checks, and the same key then gives 'Q' by its scancode.
uint16_t VirtualKeyFromSdl(SDL_Keycode key, SDL_Scancode scancode) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<uint16_t>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<uint16_t>('0' + (key - SDLK_0));
    // Two ranges are needed because SDL's codes for F13 to F24 do not follow on from F12.
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<uint16_t>(VK_F1 + (key - SDLK_F1));
    if (key >= SDLK_F13 && key <= SDLK_F24) return static_cast<uint16_t>(VK_F13 + (key - SDLK_F13));
    for (const auto& [k, vk] : kFixedKeys)
        if (k == key) return vk;
    // The letter and digit keys of a non-Latin layout are named by their
    // place on the keyboard, as a Latin layout would name them.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return static_cast<uint16_t>('A' + (scancode - SDL_SCANCODE_A));
    // SDL numbers the digit row 1 to 9 and then 0, so 0 cannot be reached by counting up from '0'
    // and has its own test.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return static_cast<uint16_t>('1' + (scancode - SDL_SCANCODE_1));
    if (scancode == SDL_SCANCODE_0) return '0';
    for (const auto& [s, vk] : kPlacedKeys)
        if (s == scancode) return vk;
    return 0;
}

// Decodes one sequence per round: the lead byte gives the first bits and the number of bytes to
// follow, each of which adds six bits. The euro sign, E2 82 AC, starts as 2, becomes 0x82 and then
// 0x20AC, which is the single byte 0x80 in code page 1252. Null gives an empty string.
std::string Cp1252FromUtf8(const char* utf8) {
    std::string out;
    if (!utf8) return out;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p) {
        char32_t c = *p;
        int follow = 0;
        if (c >= 0xF0 && c < 0xF8) {
            c &= 0x07;
            follow = 3;
        } else if (c >= 0xE0) {
            c &= 0x0F;
            follow = 2;
        } else if (c >= 0xC0) {
            c &= 0x1F;
            follow = 1;
        } else if (c >= 0x80) {
            c = 0xFFFD;  // a stray continuation byte
        }
        ++p;
        for (int i = 0; i < follow; ++i) {
            // The byte that breaks a sequence is not consumed, so it begins the next character.
            // The terminating zero also fails this test, which keeps a sequence cut short from
            // reading past the end of the text.
            if ((*p & 0xC0) != 0x80) {
                c = 0xFFFD;
                break;
            }
            c = (c << 6) | (*p++ & 0x3F);
        }
        out.push_back(Cp1252FromCodePoint(c));
    }
    return out;
}

// Keypad Enter has a keycode outside the character range, so it is passed on as a carriage return,
// like the main Enter key.
char CharacterWithoutText(SDL_Keycode key, uint16_t mod) {
    const unsigned long typed = key == SDLK_KP_ENTER ? '\r' : static_cast<unsigned long>(key);
    return platform::CharacterWithoutText(typed, mod & KMOD_SHIFT, mod & KMOD_CTRL, mod & KMOD_ALT);
}

bool TranslateKeyboard(const Library& sdl, const SDL_Event& event, std::deque<InputEvent>& out) {
    InputEvent in;
    const auto setModifiers = [&in](Uint16 mod) {
        in.shift = mod & KMOD_SHIFT;
        in.control = mod & KMOD_CTRL;
        in.alt = mod & KMOD_ALT;
    };
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const SDL_Keysym& key = event.key.keysym;
        in.kind = event.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
        in.virtualKey = VirtualKeyFromSdl(key.sym, key.scancode);
        in.repeat = event.key.repeat != 0;
        setModifiers(key.mod);
        std::string text;
        if (event.type == SDL_KEYDOWN) {
            // The text of a key-down follows it at once; take it only if
            // no other key came in between.
            SDL_Event next[8];
            // Peeking leaves the events in the queue and does not wait for new ones; on an error
            // the count is negative and the loop is skipped.
            const int n = sdl.PeepEvents(next, 8, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
            for (int i = 0; i < n; ++i) {
                if (next[i].type == SDL_KEYDOWN || next[i].type == SDL_KEYUP) break;
                if (next[i].type == SDL_TEXTINPUT) {
                    SDL_Event taken;
                    // Removes the first text event in the queue, which is the one just seen. Left
                    // there, it would arrive later as a key-down of its own and the character
                    // would be typed twice.
                    sdl.PeepEvents(&taken, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
                    text = Cp1252FromUtf8(taken.text.text);
                    break;
                }
            }
            // A character outside the code page makes the text one zero byte, not empty, so the
            // fallback is used only when no text came.
            in.character = text.empty() ? CharacterWithoutText(key.sym, key.mod) : text[0];
        }
        // A key the platform has no code for still counts as a key.
        out.push_back(in);
        // One key can type more than one character, as when a dead key does not combine with the
        // next letter. The first goes with the key itself, the rest follow in order as key-downs
        // without a virtual key.
        for (size_t i = 1; i < text.size(); ++i) {
            InputEvent more;
            more.kind = InputEvent::Kind::KeyDown;
            more.character = text[i];
            out.push_back(more);
        }
        return true;
    }
    case SDL_TEXTINPUT: {
        // Text without a key of its own (an input method's): each
        // character comes as a key-down without a virtual key.
        setModifiers(static_cast<Uint16>(sdl.GetModState()));
        in.kind = InputEvent::Kind::KeyDown;
        // One outside the code page still counts as a key, with no character.
        for (char c : Cp1252FromUtf8(event.text.text)) {
            in.character = c;
            out.push_back(in);
        }
        return true;
    }
    default:
        return false;
    }
}

std::optional<MouseInput> TranslateMouse(const Library& sdl, const SDL_Event& event) {
    MouseInput mouse;
    InputEvent& in = mouse.event;
    switch (event.type) {
    case SDL_MOUSEMOTION:
        in.kind = InputEvent::Kind::MouseMove;
        in.x = event.motion.x;
        in.y = event.motion.y;
        mouse.sdlWindow = event.motion.windowID;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // Indexed by SDL's button number, which starts at 1, so entry 0 is unused. SDL's right
        // button, 3, becomes 1; the extra buttons from 4 up fail the size test before the table is
        // read.
        static constexpr int kButtons[] = {-1, 0, 2, 1};  // SDL's left, middle, right
        if (event.button.button >= std::size(kButtons) || kButtons[event.button.button] < 0) return std::nullopt;
        in.kind = event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
        in.button = kButtons[event.button.button];
        in.x = event.button.x;
        in.y = event.button.y;
        mouse.sdlWindow = event.button.windowID;
        break;
    }
    default:
        return std::nullopt;
    }
    const auto mod = static_cast<Uint16>(sdl.GetModState());
    in.shift = mod & KMOD_SHIFT;
    in.control = mod & KMOD_CTRL;
    in.alt = mod & KMOD_ALT;
    return mouse;
}

std::optional<InputEvent> WaitForInput(const Library& sdl, std::deque<InputEvent>& pending, uint32_t deadline,
                                       const std::function<void(const SDL_Event&)>& translate) {
    for (;;) {
        // Queued input is returned even when the deadline has passed. One SDL event may have added
        // several entries, and they go out one per call.
        if (!pending.empty()) {
            InputEvent next = pending.front();
            pending.pop_front();
            return next;
        }
        SDL_Event event;
        // Tested before the subtraction below, which would take this special value for a time on
        // the clock.
        if (deadline == Host::kNoDeadline) {
            if (sdl.WaitEvent(&event)) translate(event);
            continue;
        }
        // The signed difference stays right when the 32-bit clock wraps: a deadline of 0x10 with
        // the clock at 0xFFFFFFF0 leaves 32 ms. It holds only for deadlines less than 2^31 ms
        // away, about 24 days.
        const auto remaining = static_cast<int32_t>(deadline - sdl.GetTicks());
        // Once the deadline is reached, events already waiting are still taken, without blocking.
        const int got = remaining > 0 ? sdl.WaitEventTimeout(&event, remaining) : sdl.PollEvent(&event);
        if (!got) {
            // Only an empty poll at or after the deadline ends the wait. A timed wait that brings
            // nothing goes round again, so the clock is read afresh and the queue is polled a last
            // time.
            if (remaining <= 0) return std::nullopt;
            continue;
        }
        translate(event);
    }
}

}  // namespace platform::sdl
