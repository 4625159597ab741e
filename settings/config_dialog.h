// The configuration dialog 2003 and the information box 150.
#pragma once

#include "platform/types.h"

// The change-password button and OK of the configuration dialog, taken when
// it opens.
extern HWND SetPasswordButton;
extern HWND ConfigOkButton;
// The text of the box shown when OK cannot write the settings.
extern char SaveFailureText[];

BOOL SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL ABOUTDLGPROC(HWND box, UINT message, WPARAM wParam, LPARAM lParam);
void ShowInformationBox(HWND owner);
