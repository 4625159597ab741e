// Retrieving messages: posted ones, the quit request, input, painting and
// timers, in that order; waiting for the host when there is nothing.
#pragma once

#include <optional>

#include "platform/types.h"
#include "platform/user/core/message_queue.h"

namespace platform {
class WindowCore;
}

namespace platform::user {

// The next message the filter accepts. With `wait`, the screen is presented
// and the host waited on until there is one; without, nothing when none is
// there now.
std::optional<MSG> Retrieve(WindowCore& core, const MessageFilter& filter, bool remove, bool wait);
// Whether a message is there now (input is fetched from the host first).
bool MessageWaiting(WindowCore& core);
// A message record stamped with the time and the cursor position now.
MSG Make(WindowCore& core, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Composes the screen and hands the changes to the host.
void Present(WindowCore& core);

// The next message of a modal loop (a dialog's, a menu's, a move's), the
// ones a message-filter hook takes with `filterCode` left out; false when
// the quit message came, which is posted again for the loop outside.
bool NextModalMessage(WindowCore& core, MSG& msg, SHORT filterCode);

}  // namespace platform::user
