// The page's keyboard and mouse events as the platform's input: the old
// desktop's virtual keys, the character typed in code page 1252, and the
// buttons numbered as the platform numbers them.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/host/host.h"

namespace platform::web {

// A KeyboardEvent as the page saw it: its `key` (the key's meaning under
// the layout: "a", "ä", "Enter", "Dead") and `code` (its place: "KeyA",
// "Quote", "Numpad1"), both UTF-8.
struct BrowserKey {
    bool down = true;
    std::string_view key;
    std::string_view code;
    bool shift = false;
    bool control = false;
    bool alt = false;
    bool repeat = false;
};

// The virtual key: letters and digits by what they type, named keys by
// name, the number pad and punctuation by their place (as on a US
// keyboard, the places the virtual keys are named after); 0 for a key the
// platform has no code for.
uint16_t VirtualKeyFor(std::string_view key, std::string_view code);

// The key event, with the character a key-down types (0 for none): the
// key's own text when the code page has it, and the characters of Enter,
// Backspace, Tab and Escape. A key held with Control alone types nothing.
InputEvent KeyEvent(const BrowserKey& key);

// A MouseEvent's button (0 main, 1 middle, 2 secondary) as the platform's
// (0 left, 1 right, 2 middle); -1 for the others (back, forward).
int ButtonFromBrowser(int button);

}  // namespace platform::web
