// The Windows desktop's keyboard and mouse as the platform's input: the
// virtual keys the platform knows (the desktop's own codes, which the old
// desktop shared) and the characters typed, in code page 1252.
#pragma once

#include <cstdint>
#include <deque>

#include "platform/host/host.h"
#include "platform/host/win32/native.h"

namespace platform::win32 {

// The platform's code for a key of the desktop; 0 for keys it has no code
// for (the input method's, the media keys).
uint16_t PlatformKey(uint16_t desktopKey);

// The platform's events of a key or text event of the desktop, added to
// `out`: a key-down types the first character the key made, and each
// further one comes as a key-down of its own without a key. A character
// outside the code page still counts as a key, with no character. False for
// an event that is neither.
bool TranslateKeyboard(const Event& e, std::deque<InputEvent>& out);

// A mouse event at (x, y) of the platform's screen.
InputEvent MouseEvent(const Event& e, int x, int y);

}  // namespace platform::win32
