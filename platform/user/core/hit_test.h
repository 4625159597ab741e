// Which window the mouse is over, and on which part of it: each window is
// asked with WM_NCHITTEST, and one that answers HTTRANSPARENT (a group box)
// lets the mouse through to what lies under it.
#pragma once

#include "platform/types.h"

namespace platform {
class WindowCore;
}

namespace platform::user {

struct Hit {
    HWND window = 0;
    SHORT code = 0;  // HTCLIENT, HTCAPTION, HTSYSMENU, ...; HTNOWHERE when none
};

// The window at a point of the screen; within the top-level window `top`
// when it is given, else the highest visible one there.
Hit HitAt(WindowCore& core, int x, int y, HWND top = 0);

}  // namespace platform::user
