// The frames of windows: a black border, the modal dialog frame, and the
// title bar with the system menu box, drawn active or inactive; and which
// part of a window a point of the screen is on.
#pragma once

#include "platform/gdi/canvas.h"
#include "platform/types.h"

namespace platform {
class WindowCore;
}

namespace platform::user {

void DrawFrame(WindowCore& core, HWND window, bool active);

// The parts of a top-level window's title bar, in the window's own pixels
// (0, 0 at its corner); empty boxes when it has no caption or no system menu.
struct CaptionParts {
    gdi::Box bar;         // the whole bar, system menu box included
    gdi::Box systemMenu;  // the system menu box
};
CaptionParts CaptionPartsOf(WindowCore& core, HWND window);

// The hit-test code (HTCLIENT, HTCAPTION, HTSYSMENU, HTBORDER, HTNOWHERE)
// for a point of the screen, as DefWindowProc answers WM_NCHITTEST.
SHORT HitTestFrame(WindowCore& core, HWND window, int x, int y);

}  // namespace platform::user
