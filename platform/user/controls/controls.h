// The system's controls: push buttons, check boxes and group boxes
// ("BUTTON"), edit fields ("EDIT") and static controls ("STATIC").
#pragma once

#include <vector>

#include "platform/types.h"
#include "platform/user/core/window_class.h"

namespace platform {
class WindowCore;
}

namespace platform::user {

// The classes of the controls, their procedures working on `core`.
std::vector<WindowClass> ControlClasses(WindowCore& core);

LRESULT ButtonProc(WindowCore& core, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditProc(WindowCore& core, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticProc(WindowCore& core, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace platform::user
