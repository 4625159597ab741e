// Which top-level window is active, which window has the keyboard focus and
// which one has captured the mouse; and the moves between them with the
// messages the windows are told by.
#pragma once

#include "platform/types.h"

namespace platform {

class WindowCore;

struct FocusState {
    HWND active = 0;
    HWND focus = 0;
    HWND capture = 0;
    bool appActive = false;
};

namespace user {

enum class ActivateHow { Normal, Click, Forced };

// Makes a top-level window the active one. The window losing activation is
// asked first with WM_NCACTIVATE: a 0 answer keeps it active, unless `how`
// is Forced (the window is going away). Returns true when `window` is now
// active.
bool Activate(WindowCore& core, HWND window, ActivateHow how);
// The window is being hidden or destroyed: activation goes to its owner, or
// else to the top visible enabled window.
void ActivateOtherThan(WindowCore& core, HWND window);
// Another program took the keyboard: the active window loses activation
// (unless its WM_NCACTIVATE answer refuses) and every top-level window is
// told WM_ACTIVATEAPP FALSE. ReactivateApp undoes it.
void DeactivateApp(WindowCore& core);
void ReactivateApp(WindowCore& core);
// Focus, capture and activation forget a window and its children.
void ForgetWindow(WindowCore& core, HWND window);

}  // namespace user
}  // namespace platform
