// Keeping the host's pointer in step with the cursor: its shape (set by
// the window under it through WM_SETCURSOR) and its display count.
#pragma once

namespace platform {
class WindowCore;
}

namespace platform::user {

// Asks the window under the cursor to set the shape, as when a window
// appears under it or goes.
void UpdateCursorShape(WindowCore& core);
// Tells the host whether the pointer is to be seen.
void ShowPointerAsCursorIs(WindowCore& core);

}  // namespace platform::user
