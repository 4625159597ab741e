// The window procedures of the system's classes.
#pragma once

#include "platform/types.h"

namespace platform::user {

LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Dialog windows: their dialog procedure first, then default dialog processing.
LRESULT DialogWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The extra bytes of a dialog window (its message result lives at 0).
inline constexpr SHORT kDialogWindowExtra = 30;

}  // namespace platform::user
