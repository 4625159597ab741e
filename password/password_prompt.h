// The password prompt on wake-up and the wrong-password box.
#pragma once

#include "platform/types.h"

#define IDD_GETPASSWORD 2001
#define IDD_INVALIDPASSWORD 2002
#define IDC_PASSWORD_ICON 108
#define IDC_PASSWORD_LABEL 103
#define IDC_PASSWORD_EDIT 107

extern WORD WrongPasswordBoxUp;
extern WORD WrongPasswordBoxEnded;

BOOL CheckPasswordOnWake(HWND owner);
BOOL DLGGETPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL DLGINVALIDPASSWORD(HWND box, UINT message, WPARAM wParam, LPARAM lParam);

// Overwrites a buffer that held a password, so nothing of it stays in memory.
void WipePasswordBuffer(LPSTR buffer, SHORT size);
