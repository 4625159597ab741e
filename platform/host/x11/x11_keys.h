// Translating the X server's keys to the platform's: virtual key codes and
// the characters they type in code page 1252. Pure functions of what a key
// event gives, so that they are tested without a display.
#pragma once

#include <cstdint>
#include <optional>

namespace platform::x11 {

// The virtual key (VK_*) of a key; 0 for keys the platform has no code for.
// `keysym` is the key's symbol without modifiers (level 0 of the group in
// use), `keycode` the key's place as the server numbers it (the kernel's
// key number plus 8). Letters and digits follow the layout; punctuation, the
// keypad and the letter keys of a non-Latin layout are named by their place
// on a US keyboard.
uint16_t VirtualKeyFromX(unsigned long keysym, unsigned keycode);

// The Unicode character of a key symbol; nothing for a symbol that types none
// (a function key, a dead key).
std::optional<char32_t> UnicodeOfKeysym(unsigned long keysym);

// The character a key-down types, in code page 1252 (0 when none or outside
// it): `keysym` is the symbol with the modifiers applied and `text` the Latin-1
// byte XLookupString made of it (0 when none), `baseKeysym` the symbol without
// modifiers; `deadKey` the symbol of a dead key typed just before (0 for
// none), whose accent goes on the character. A control character from the
// keyboard gives way to the one the platform expects of the key (see
// CharacterWithoutText).
char CharacterFromX(unsigned long keysym, char text, unsigned long baseKeysym, bool shift, bool control, bool alt,
                    unsigned long deadKey = 0);

// Whether the symbol is that of a dead key: one that puts its accent on the
// letter typed next.
bool IsDeadKey(unsigned long keysym);

// The character of a dead key's accent on `next`, the character typed after
// it: the accented letter, the accent alone after a space, and `next` as it
// is when the two make nothing.
char32_t ComposeDeadKey(unsigned long deadKeysym, char32_t next);

}  // namespace platform::x11
