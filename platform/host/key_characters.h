// The character a key-down types when the keyboard gave it no text of its
// own, the same for every backend.
#pragma once

namespace platform {

// `key` is the character the key types without modifiers ('a' for the A
// key, '\r' for Enter, '\b' for Backspace, '\t' for Tab, 0x1B for Escape;
// anything else for a key without one). The control characters of Enter,
// Backspace, Tab and Escape, Ctrl with a letter (Ctrl+A is 1), and Alt with
// a printable key (Alt+A is 'a', Alt+Shift+A 'A'); 0 when none.
char CharacterWithoutText(unsigned long key, bool shift, bool control, bool alt);

}  // namespace platform
