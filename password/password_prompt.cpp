// When protection is on, a wake-up asks for the desktop's screen-saver
// password; the typed text is scrambled and compared with the stored form.
// Both dialogs hold on to the user: they refuse to give up the activation
// and swallow the commands that would switch away or close them.
#include "password/password_prompt.h"

#include "framework/startup.h"
#include "password/scramble.h"
#include "platform/kernel.h"
#include "platform/profile.h"
#include "platform/user.h"
#include "resources/resource_ids.h"
#include "settings/settings_store.h"

WORD WrongPasswordBoxUp;
WORD WrongPasswordBoxEnded;

static void InitPasswordPromptData(void) {
    WrongPasswordBoxUp = 0;
    WrongPasswordBoxEnded = 0;
}
INSTANCE_DATA(InitPasswordPromptData);

void WipePasswordBuffer(LPSTR buffer, SHORT size) {
    volatile char* p = buffer;
    for (SHORT i = 0; i < size; i++) p[i] = 0;
}

BOOL CheckPasswordOnWake(HWND owner) {
    HINSTANCE instance = GetWindowWord(owner, GWW_HINSTANCE);
    if (GetPrivateProfileInt(SaverSectionName, ProtectedKeyName, 0, IniFileName) == 0) return 1;
    FARPROC proc = MakeProcInstance(DLGGETPASSWORD, instance);
    if (!proc) return 0;
    SHORT result = DialogBox(instance, IDD_GETPASSWORD, owner, proc);
    FreeProcInstance(proc);
    return result == 1 ? 1 : 0;
}

static void InitPasswordDialog(HWND dialog) {
    RECT r;
    SendDlgItemMessage(dialog, IDC_PASSWORD_ICON, STM_SETICON, (WPARAM)LoadIcon(0, IDI_EXCLAMATION), 0);
    SetWindowText(dialog, SaverTitle);
    GetWindowRect(dialog, &r);
    SHORT x = (SHORT)(GetSystemMetrics(SM_CXSCREEN) / 2) + (SHORT)((r.left - r.right) / 2);
    SHORT y = (SHORT)(GetSystemMetrics(SM_CYSCREEN) / 2) + (SHORT)((r.top - r.bottom) / 2);
    MoveWindow(dialog, x, y, r.right - r.left, r.bottom - r.top, FALSE);
    PostMessage(GetDlgItem(dialog, IDC_PASSWORD_EDIT), EM_LIMITTEXT, 20, 0);
    ShowWindow(dialog, SW_SHOWNORMAL);
    EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_DISABLED | MF_GRAYED);
}

static BOOL CheckTypedPassword(HWND dialog) {
    char typed[21];
    char stored[21];
    GetDlgItemText(dialog, IDC_PASSWORD_EDIT, typed, sizeof typed);
    GetPrivateProfileString(PasswordSectionName, PasswordKeyName, "", stored, sizeof stored, IniFileName);
    ScramblePassword(typed);
    BOOL same = lstrcmpi(stored, typed) == 0;
    WipePasswordBuffer(typed, sizeof typed);
    WipePasswordBuffer(stored, sizeof stored);
    if (same) {
        EndDialog(dialog, 1);
        return 1;
    }
    WrongPasswordBoxUp = 1;
    HINSTANCE instance = GetWindowWord(dialog, GWW_HINSTANCE);
    FARPROC proc = MakeProcInstance(DLGINVALIDPASSWORD, instance);
    if (proc) {
        DialogBox(instance, IDD_INVALIDPASSWORD, dialog, proc);
        FreeProcInstance(proc);
    }
    WrongPasswordBoxUp = 0;
    GetSystemMenu(dialog, TRUE);
    EndDialog(dialog, 0);
    return 0;
}

BOOL DLGGETPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    switch (message) {
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE:
        return (wParam == 0 && !WrongPasswordBoxUp) ? 1 : 0;
    case WM_INITDIALOG:
        InitPasswordDialog(dialog);
        return 1;
    case WM_COMMAND:
        if (wParam == IDOK) return CheckTypedPassword(dialog);
        if (wParam == IDCANCEL) {
            GetSystemMenu(dialog, TRUE);
            EndDialog(dialog, 0);
        }
        return 0;
    case WM_SYSCOMMAND:
        if (wParam == SC_NEXTWINDOW || wParam == SC_PREVWINDOW) return WrongPasswordBoxUp ? 0 : (BOOL)dialog;
        if (wParam == SC_CLOSE || wParam == SC_TASKLIST || wParam == SC_HOTKEY) return 1;
        return 0;
    }
    return 0;
}

BOOL DLGINVALIDPASSWORD(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    switch (message) {
    case WM_NCACTIVATE:
        return (wParam == 0 && !WrongPasswordBoxEnded) ? 1 : 0;
    case WM_INITDIALOG:
        WrongPasswordBoxEnded = 0;
        SendDlgItemMessage(box, IDC_PASSWORD_ICON, STM_SETICON, (WPARAM)LoadIcon(0, IDI_HAND), 0);
        ShowWindow(box, SW_SHOWNORMAL);
        SetWindowText(box, SaverTitle);
        return 1;
    case WM_COMMAND:
        WrongPasswordBoxEnded = 1;
        EndDialog(box, 1);
        return 1;
    case WM_SYSCOMMAND:
        if (wParam == SC_NEXTWINDOW || wParam == SC_PREVWINDOW) return (BOOL)box;
        if (wParam == SC_TASKLIST || wParam == SC_HOTKEY) return 1;
        return 0;
    }
    return 0;
}
