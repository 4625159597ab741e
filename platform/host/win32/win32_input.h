// The Windows desktop's keyboard and mouse as the platform's input: the
// virtual keys the platform knows (the desktop's own codes, which the old
// desktop shared) and the characters typed, in code page 1252.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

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

// The next input: the first of `pending`, else the desktop's events until
// its clock reads `deadline` (Host::kNoDeadline: as long as it takes), each
// handed to `translate`, which adds what input it makes of it to
// `pending`. Nothing when the deadline passes first.
std::optional<InputEvent> WaitForInput(Display& display, std::deque<InputEvent>& pending, uint32_t deadline,
                                       const std::function<void(const Event&)>& translate);

// The dialogs' scale for the desktop's density, or VELKARIS_SCALE's; a bad
// VELKARIS_SCALE is told on standard error.
int DialogScaleOf(const Display& display);

}  // namespace platform::win32
