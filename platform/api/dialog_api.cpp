// The dialog manager's calls: dialogs from templates, their controls by id,
// message boxes.
#include "platform/api/desktop.h"
#include "platform/user.h"
#include "platform/user/core/window_calls.h"
#include "platform/user/dialogs/dialog_calls.h"

using platform::TheWindowCore;
namespace user = platform::user;

// The short form passes 0 as initParam and goes on through DialogBoxParam, so both forms take one
// path into the window core.
SHORT DialogBox(HINSTANCE instance, UINT templateId, HWND owner, FARPROC dialogProc) {
    return DialogBoxParam(instance, templateId, owner, dialogProc, 0);
}
// By the Windows contract this returns only once the dialog has been ended, and the dialog
// procedure gets initParam as the lParam of WM_INITDIALOG.
SHORT DialogBoxParam(HINSTANCE instance, UINT templateId, HWND owner, FARPROC dialogProc, LPARAM initParam) {
    return user::DialogBoxParam(TheWindowCore(), instance, templateId, owner, dialogProc, initParam);
}
// The result has the same SHORT type that DialogBoxParam returns. The user:: prefix picks the
// function of the same name that takes the window core first.
void EndDialog(HWND dialog, SHORT result) { user::EndDialog(TheWindowCore(), dialog, result); }
// A message loop calls this before TranslateMessage and DispatchMessage and skips both when it
// returns TRUE, since the message has then been dealt with.
BOOL IsDialogMessage(HWND dialog, LPMSG message) { return user::IsDialogMessage(TheWindowCore(), dialog, message); }
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return user::DefDlgProc(TheWindowCore(), dialog, message, wParam, lParam);
}
HWND GetDlgItem(HWND dialog, SHORT id) { return user::GetDlgItem(TheWindowCore(), dialog, id); }
SHORT GetDlgItemText(HWND dialog, SHORT id, LPSTR buffer, SHORT capacity) {
    return user::GetDlgItemText(TheWindowCore(), dialog, id, buffer, capacity);
}
void SetDlgItemText(HWND dialog, SHORT id, LPCSTR text) { user::SetDlgItemText(TheWindowCore(), dialog, id, text); }
LRESULT SendDlgItemMessage(HWND dialog, SHORT id, UINT message, WPARAM wParam, LPARAM lParam) {
    return user::SendDlgItemMessage(TheWindowCore(), dialog, id, message, wParam, lParam);
}
// A TRUE previous walks the tab order backwards, as Shift+Tab does.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    return user::GetNextDlgTabItem(TheWindowCore(), dialog, control, previous);
}
// The value comes as a UINT even for a negative number: a caller passes -5 cast to UINT with
// isSigned TRUE to have it shown as -5.
void SetDlgItemInt(HWND dialog, SHORT id, UINT value, BOOL isSigned) {
    user::SetDlgItemInt(TheWindowCore(), dialog, id, value, isSigned);
}
// By the Windows contract 0 is both a valid number and the failure result, so translated tells
// them apart: "0" gives 0 with TRUE, "abc" gives 0 with FALSE.
UINT GetDlgItemInt(HWND dialog, SHORT id, BOOL* translated, BOOL isSigned) {
    return user::GetDlgItemInt(TheWindowCore(), dialog, id, translated, isSigned);
}
void CheckDlgButton(HWND dialog, SHORT id, UINT check) { user::CheckDlgButton(TheWindowCore(), dialog, id, check); }
UINT IsDlgButtonChecked(HWND dialog, SHORT id) { return user::IsDlgButtonChecked(TheWindowCore(), dialog, id); }

SHORT MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    return user::MessageBox(TheWindowCore(), owner, text, caption, type);
}
void MessageBeep(UINT type) { platform::user::MessageBeep(TheWindowCore(), type); }
