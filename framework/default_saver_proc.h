// The framework's default handling of the saver window: ending on input.
#pragma once

#include "platform/types.h"

extern WORD CursorOriginSet;
extern POINT CursorOrigin;
extern WORD WakeCheckActive;

LRESULT DefaultSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
