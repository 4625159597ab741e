// The password prompt on wake-up and the wrong-password box.
#pragma once

#include "platform/types.h"

extern WORD WrongPasswordBoxUp;
extern WORD WrongPasswordBoxEnded;

BOOL CheckPasswordOnWake(HWND owner);
BOOL DLGGETPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL DLGINVALIDPASSWORD(HWND box, UINT message, WPARAM wParam, LPARAM lParam);

// Overwrites a buffer that held a password, so nothing of it stays in memory.
void WipePasswordBuffer(LPSTR buffer, SHORT size);
