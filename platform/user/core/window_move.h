// Moving a top-level window by its title bar with the mouse, or with the
// arrow keys after the system menu's "Verschieben". The window follows the
// pointer at once; Escape puts it back where it was.
#pragma once

#include "platform/types.h"

namespace platform {
class WindowCore;
}

namespace platform::user {

// Runs until the move ends. `byMouse`: the left button went down on the
// title bar at `grab` (screen pixels) and the move ends when it goes up.
// Otherwise the pointer goes to the middle of the title bar, the arrow keys
// move the window, and Enter or a click ends the move.
void RunMoveLoop(WindowCore& core, HWND window, bool byMouse, POINT grab);

}  // namespace platform::user
