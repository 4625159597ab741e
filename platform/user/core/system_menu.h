// The system menu, opened from the box at the left of a title bar (with the
// mouse, or with Alt+Space): a small pop-up under the box with the items of
// the window's system menu ("Verschieben", "Schließen" for a dialog), greyed
// where they are disabled. The chosen item's command is posted to the
// window as WM_SYSCOMMAND once the menu has gone.
#pragma once

#include "platform/types.h"
#include "platform/user/core/window_class.h"

namespace platform {
class WindowCore;
}

namespace platform::user {

// Shows the menu and runs its modal loop (filter code MSGF_MENU) until an
// item is chosen or the menu is left. `byMouse`: the left button went down
// on the system menu box.
void TrackSystemMenu(WindowCore& core, HWND window, bool byMouse);

// The class of the menu pop-up, its procedure working on `core`.
WindowClass MenuClass(WindowCore& core);
// The window procedure of the menu pop-up's class.
LRESULT MenuPopupProc(WindowCore& core, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace platform::user
