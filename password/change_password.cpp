// The change-password dialog. The stored form read at opening fixes the
// mode: with a password stored, the old one must be typed before the new
// one and its confirmation can be; without one, only the new password and
// its confirmation are asked for. OK checks both and stores the scrambled
// new password under "Password" in the section "ScreenSaver".
#include "password/change_password.h"

#include <string.h>

#include "framework/startup.h"
#include "password/password_prompt.h"
#include "password/scramble.h"
#include "platform/kernel.h"
#include "platform/profile.h"
#include "platform/user.h"
#include "resources/resource_ids.h"
#include "settings/settings_store.h"

#define PASSWORD_BUFFER 21
#define PASSWORD_LIMIT 20

char StoredPassword[PASSWORD_BUFFER];
WORD HelpOpened;
char HelpFileName[] = "velkaris.help";
char HelpFailureText[] = "Die Hilfe zum Bildschirmschoner kann nicht angezeigt werden.";
char PasswordSaveFailureText[] =
    "Das Kennwort kann nicht in control.ini gespeichert werden.\n\n"
    "Pr\xFC"
    "fen Sie, ob die Datei beschrieben werden kann, und versuchen Sie es erneut.";

static HWND OldPasswordField;
static HWND NewPasswordField;
static HWND ConfirmPasswordField;
static HWND ChangeOkButton;
static HWND OldPasswordLabel;
static HWND NewPasswordLabel;
static HWND ConfirmPasswordLabel;

static void InitChangePasswordData(void) {
    memset(StoredPassword, 0, sizeof StoredPassword);
    HelpOpened = 0;
    OldPasswordField = 0;
    NewPasswordField = 0;
    ConfirmPasswordField = 0;
    ChangeOkButton = 0;
    OldPasswordLabel = 0;
    NewPasswordLabel = 0;
    ConfirmPasswordLabel = 0;
}
INSTANCE_DATA(InitChangePasswordData);

static void InitChangePassword(HWND dialog) {
    OldPasswordField = GetDlgItem(dialog, IDC_OLD_PASSWORD);
    NewPasswordField = GetDlgItem(dialog, IDC_NEW_PASSWORD);
    ConfirmPasswordField = GetDlgItem(dialog, IDC_CONFIRM_PASSWORD);
    ChangeOkButton = GetDlgItem(dialog, IDOK);
    OldPasswordLabel = GetDlgItem(dialog, IDC_OLD_PASSWORD_LABEL);
    NewPasswordLabel = GetDlgItem(dialog, IDC_NEW_PASSWORD_LABEL);
    ConfirmPasswordLabel = GetDlgItem(dialog, IDC_CONFIRM_PASSWORD_LABEL);
    PostMessage(OldPasswordField, EM_LIMITTEXT, PASSWORD_LIMIT, 0);
    PostMessage(NewPasswordField, EM_LIMITTEXT, PASSWORD_LIMIT, 0);
    PostMessage(ConfirmPasswordField, EM_LIMITTEXT, PASSWORD_LIMIT, 0);
    GetPrivateProfileString(PasswordSectionName, PasswordKeyName, "", StoredPassword, sizeof StoredPassword,
                            IniFileName);
    if (StoredPassword[0]) {
        EnableWindow(NewPasswordField, FALSE);
        EnableWindow(NewPasswordLabel, FALSE);
        EnableWindow(ConfirmPasswordField, FALSE);
        EnableWindow(ConfirmPasswordLabel, FALSE);
        SetFocus(OldPasswordField);
    } else {
        EnableWindow(OldPasswordField, FALSE);
        EnableWindow(OldPasswordLabel, FALSE);
        SendMessage(dialog, DM_SETDEFID, IDCANCEL, 0);
        EnableWindow(ChangeOkButton, FALSE);
        SetFocus(NewPasswordField);
    }
}

// Whether a field holds any text; the text itself is not kept.
static BOOL FieldHasText(HWND dialog, SHORT id) {
    char text[PASSWORD_BUFFER];
    BOOL filled;
    GetDlgItemText(dialog, id, text, sizeof text);
    filled = text[0] != 0;
    WipePasswordBuffer(text, sizeof text);
    return filled;
}

static void OldFieldChanged(HWND dialog) {
    BOOL filled = FieldHasText(dialog, IDC_OLD_PASSWORD);
    EnableWindow(NewPasswordField, filled);
    EnableWindow(NewPasswordLabel, filled);
    EnableWindow(ConfirmPasswordField, filled);
    EnableWindow(ConfirmPasswordLabel, filled);
}

static void NewFieldChanged(HWND dialog) {
    BOOL filled = FieldHasText(dialog, IDC_NEW_PASSWORD);
    if (StoredPassword[0]) {
        EnableWindow(ChangeOkButton, TRUE);
    } else {
        SendMessage(dialog, DM_SETDEFID, filled ? IDOK : IDCANCEL, 0);
        EnableWindow(ChangeOkButton, filled);
    }
}

static BOOL StoreNewPassword(HWND dialog) {
    char oldText[PASSWORD_BUFFER];
    char newText[PASSWORD_BUFFER];
    char confirmText[PASSWORD_BUFFER];
    BOOL stored = 0;
    GetDlgItemText(dialog, IDC_OLD_PASSWORD, oldText, sizeof oldText);
    ScramblePassword(oldText);
    GetDlgItemText(dialog, IDC_NEW_PASSWORD, newText, sizeof newText);
    GetDlgItemText(dialog, IDC_CONFIRM_PASSWORD, confirmText, sizeof confirmText);
    if (StoredPassword[0] && lstrcmpi(oldText, StoredPassword) != 0) {
        MessageBox(dialog, WrongOldPasswordText, ChangePasswordCaption, MB_OK | MB_ICONHAND);
        SetDlgItemText(dialog, IDC_NEW_PASSWORD, "");
        SetDlgItemText(dialog, IDC_CONFIRM_PASSWORD, "");
        SetDlgItemText(dialog, IDC_OLD_PASSWORD, "");
        SetFocus(OldPasswordField);
    } else if (lstrcmpi(newText, confirmText) != 0) {
        MessageBox(dialog, MismatchText, ChangePasswordCaption, MB_OK | MB_ICONHAND);
        SetDlgItemText(dialog, IDC_NEW_PASSWORD, "");
        SetDlgItemText(dialog, IDC_CONFIRM_PASSWORD, "");
        SetFocus(NewPasswordField);
    } else {
        ScramblePassword(newText);
        if (WritePrivateProfileString(PasswordSectionName, PasswordKeyName, newText, IniFileName)) {
            EndDialog(dialog, 1);
            if (HelpOpened) WinHelp(dialog, HelpFileName, HELP_QUIT, 0);
            stored = 1;
        } else {
            // Not stored: the old password stays in force, so the user is
            // told, and the dialog stays with what was typed to try again.
            MessageBox(dialog, PasswordSaveFailureText, ChangePasswordCaption, MB_OK | MB_ICONHAND);
        }
    }
    WipePasswordBuffer(oldText, sizeof oldText);
    WipePasswordBuffer(newText, sizeof newText);
    WipePasswordBuffer(confirmText, sizeof confirmText);
    return stored;
}

static void RequestHelp(HWND dialog) {
    HelpOpened = WinHelp(dialog, HelpFileName, HELP_CONTEXT, PASSWORD_HELP_CONTEXT);
    if (!HelpOpened) MessageBox(dialog, HelpFailureText, SaverTitle, MB_OK);
}

BOOL DLGCHANGEPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    if (message == WM_INITDIALOG) {
        InitChangePassword(dialog);
        return 0;
    }
    if (message == WM_COMMAND) {
        switch (wParam) {
        case IDOK:
            return StoreNewPassword(dialog);
        case IDCANCEL:
            EndDialog(dialog, 0);
            if (HelpOpened) WinHelp(dialog, HelpFileName, HELP_QUIT, 0);
            return 0;
        case IDC_OLD_PASSWORD:
            OldFieldChanged(dialog);
            return 0;
        case IDC_NEW_PASSWORD:
            NewFieldChanged(dialog);
            return 0;
        }
        return 0;
    }
    if (message == HelpMessage) RequestHelp(dialog);
    return 0;
}
