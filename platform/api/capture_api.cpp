// Mouse capture: while a window holds it, every mouse message goes to that
// window, wherever the pointer is (see input.cpp), until it is released.
#include "platform/user.h"
#include "platform/user/core/access.h"

using platform::user::Find;
using platform::user::Sys;

HWND SetCapture(HWND window) {
    HWND old = Sys().focus().capture;
    if (Find(window)) Sys().focus().capture = window;
    return old;
}

void ReleaseCapture(void) { Sys().focus().capture = 0; }

HWND GetCapture(void) { return Sys().focus().capture; }
