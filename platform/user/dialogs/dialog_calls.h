// The dialog manager's calls as the window core makes them: each the call of
// the same name in user.h, on the core it is handed. The exported calls wrap
// these.
#pragma once

#include "platform/user.h"

namespace platform {

class WindowCore;

namespace user {

SHORT DialogBoxParam(WindowCore& core, HINSTANCE instance, UINT templateId, HWND owner, FARPROC dialogProc,
                     LPARAM initParam);
void EndDialog(WindowCore& core, HWND dialog, SHORT result);
BOOL IsDialogMessage(WindowCore& core, HWND dialog, LPMSG message);
LRESULT DefDlgProc(WindowCore& core, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
HWND GetDlgItem(WindowCore& core, HWND dialog, SHORT id);
SHORT GetDlgItemText(WindowCore& core, HWND dialog, SHORT id, LPSTR buffer, SHORT capacity);
void SetDlgItemText(WindowCore& core, HWND dialog, SHORT id, LPCSTR text);
LRESULT SendDlgItemMessage(WindowCore& core, HWND dialog, SHORT id, UINT message, WPARAM wParam, LPARAM lParam);
HWND GetNextDlgTabItem(WindowCore& core, HWND dialog, HWND control, BOOL previous);
void SetDlgItemInt(WindowCore& core, HWND dialog, SHORT id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(WindowCore& core, HWND dialog, SHORT id, BOOL* translated, BOOL isSigned);
void CheckDlgButton(WindowCore& core, HWND dialog, SHORT id, UINT check);
UINT IsDlgButtonChecked(WindowCore& core, HWND dialog, SHORT id);
SHORT MessageBox(WindowCore& core, HWND owner, LPCSTR text, LPCSTR caption, UINT type);

}  // namespace user
}  // namespace platform
