// The window manager calls the system uses.
#pragma once

#include "platform/types.h"

HDC GetDC(HWND window);
SHORT ReleaseDC(HWND window, HDC dc);
void GetClientRect(HWND window, LPRECT rect);

SHORT ShowCursor(BOOL show);
