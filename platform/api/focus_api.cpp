// The window manager's calls on activation, the keyboard focus and the
// mouse capture.
#include "platform/api/desktop.h"
#include "platform/user.h"
#include "platform/user/core/window_calls.h"

using platform::TheWindowCore;
namespace user = platform::user;

// As in Windows, SetActiveWindow, SetFocus and SetCapture return the window that held the state
// before, so a caller can restore it.
HWND SetActiveWindow(HWND window) { return user::SetActiveWindow(TheWindowCore(), window); }
HWND GetActiveWindow(void) { return user::GetActiveWindow(TheWindowCore()); }
HWND SetFocus(HWND window) { return user::SetFocus(TheWindowCore(), window); }
HWND GetFocus(void) { return user::GetFocus(TheWindowCore()); }
HWND SetCapture(HWND window) { return user::SetCapture(TheWindowCore(), window); }
// Takes no window, because there is one capture at a time and whoever holds it loses it.
void ReleaseCapture(void) { user::ReleaseCapture(TheWindowCore()); }
HWND GetCapture(void) { return user::GetCapture(TheWindowCore()); }
