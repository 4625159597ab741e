// Translating SDL's keyboard and mouse to the platform's: virtual key codes
// and characters in code page 1252, buttons and modifiers.
#pragma once

#include <SDL_events.h>
#include <SDL_keyboard.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "platform/host/host.h"
#include "platform/host/sdl/sdl_library.h"

namespace platform::sdl {

// The virtual key (VK_*) for an SDL key; 0 for keys the platform has no
// code for. Letters and digits follow the keyboard layout (the key's
// keycode); punctuation keys are named by their place on the keyboard.
uint16_t VirtualKeyFromSdl(SDL_Keycode key, SDL_Scancode scancode);

// UTF-8 text as code page 1252, one byte a character; a character outside
// that code page becomes 0.
std::string Cp1252FromUtf8(const char* utf8);

// The character a key-down types when the keyboard produced no text: the
// control characters of Enter, Backspace, Tab and Escape, Ctrl with a letter
// (Ctrl+A is 1), and Alt with a printable key (Alt+A is 'a'). 0 when none.
char CharacterWithoutText(SDL_Keycode key, uint16_t mod);

// The platform's key events of an SDL key or text event, added to `out`;
// false for an event that is neither. A key-down takes the text that SDL
// queued right behind it as its character.
bool TranslateKeyboard(const Library& sdl, const SDL_Event& event, std::deque<InputEvent>& out);

// The platform's mouse event of an SDL motion or button event, with the
// modifiers held and the button as the platform counts them (0 left, 1
// right, 2 middle); its position is the event's own in the SDL window it
// came in, `sdlWindow`. Nothing for any other event, and for a button the
// platform has none of.
struct MouseInput {
    InputEvent event;
    uint32_t sdlWindow = 0;
};
std::optional<MouseInput> TranslateMouse(const Library& sdl, const SDL_Event& event);

// The next input: the first of `pending`, else SDL's events are waited for
// until SDL's clock reads `deadline` (Host::kNoDeadline: as long as it
// takes), each handed to `translate`, which adds what input it makes of it
// to `pending`. Nothing when the deadline passes first.
std::optional<InputEvent> WaitForInput(const Library& sdl, std::deque<InputEvent>& pending, uint32_t deadline,
                                       const std::function<void(const SDL_Event&)>& translate);

}  // namespace platform::sdl
