// The change-password dialog 2000: sets a first password or changes the
// stored one.
#pragma once

#include "platform/types.h"

#define PASSWORD_HELP_CONTEXT 9000

extern char StoredPassword[21];
extern WORD HelpOpened;
extern char HelpFileName[];
extern char HelpFailureText[];
// The text of the box shown when the new password cannot be stored.
extern char PasswordSaveFailureText[];

BOOL DLGCHANGEPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
