// The window procedures of the system's classes.
#pragma once

#include "platform/types.h"

namespace platform {
class WindowCore;
}

namespace platform::user {

LRESULT ButtonProc(WindowCore& core, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditProc(WindowCore& core, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticProc(WindowCore& core, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Dialog windows: their dialog procedure first, then default dialog processing.
LRESULT DialogWindowProc(WindowCore& core, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The extra bytes of a dialog window (its message result lives at 0).
inline constexpr SHORT kDialogWindowExtra = 30;

}  // namespace platform::user
