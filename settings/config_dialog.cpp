// The configuration dialog shows and edits the saver's three settings and
// writes them on OK; from it the change-password dialog and the
// information box run as modal dialogs that it owns.
#include "settings/config_dialog.h"

#include "framework/startup.h"
#include "password/change_password.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "resources/resource_ids.h"
#include "settings/settings_store.h"

#define FEWEST_OBJECTS 5
#define MOST_OBJECTS 1000

HWND SetPasswordButton;
HWND ConfigOkButton;
char SaveFailureText[] =
    "Die Einstellungen k\xF6nnen nicht in control.ini gespeichert werden.\n\n"
    "Pr\xFC"
    "fen Sie, ob die Datei beschrieben werden kann, und versuchen Sie es erneut.";

static void InitConfigDialogData(void) {
    SetPasswordButton = 0;
    ConfigOkButton = 0;
}
INSTANCE_DATA(InitConfigDialogData);

static void InitConfigureDialog(HWND dialog) {
    LoadSaverTexts();
    ReadSaverSettings();
    SetDlgItemInt(dialog, IDC_SPEED_EDIT, SpeedSetting, FALSE);
    SetDlgItemInt(dialog, IDC_OBJECTS_EDIT, (UINT)UsedObjectsSetting, FALSE);
    SendDlgItemMessage(dialog, IDC_PROTECT_CHECK, BM_SETCHECK, (WPARAM)ProtectedSetting, 0);
    SetPasswordButton = GetDlgItem(dialog, IDC_SET_PASSWORD);
    EnableWindow(SetPasswordButton, ProtectedSetting);
    ConfigOkButton = GetDlgItem(dialog, IDOK);
}

static void SaveConfiguration(HWND dialog) {
    WORD objects;
    SpeedSetting = GetDlgItemInt(dialog, IDC_SPEED_EDIT, 0, FALSE);
    objects = GetDlgItemInt(dialog, IDC_OBJECTS_EDIT, 0, FALSE);
    if (objects > MOST_OBJECTS) objects = MOST_OBJECTS;
    if (objects < FEWEST_OBJECTS) objects = FEWEST_OBJECTS;
    UsedObjectsSetting = (SHORT)objects;
    ProtectedSetting = (SHORT)IsDlgButtonChecked(dialog, IDC_PROTECT_CHECK);
    // A write that fails is told, and the dialog stays as it is with what
    // was typed, to be saved again or left with Abbruch.
    if (!WriteWordSetting(SaverSectionName, "Speed", SpeedSetting) ||
        !WriteIntSetting(SaverSectionName, "usedObjects", UsedObjectsSetting) ||
        !WriteIntSetting(SaverSectionName, ProtectedKeyName, ProtectedSetting)) {
        MessageBox(dialog, SaveFailureText, SaverTitle, MB_OK | MB_ICONHAND);
        return;
    }
    EndDialog(dialog, 1);
}

// The switch turns over; a value other than 0 and 1 read from the file (any
// non-zero value protects) counts as on, so that the box can be cleared.
static void ToggleProtection(HWND dialog) {
    ProtectedSetting = ProtectedSetting ? 0 : 1;
    CheckDlgButton(dialog, IDC_PROTECT_CHECK, (UINT)ProtectedSetting);
    EnableWindow(SetPasswordButton, ProtectedSetting);
}

static void ChangePassword(HWND dialog) {
    FARPROC proc = MakeProcInstance(DLGCHANGEPASSWORD, AppInstance);
    if (!proc) return;
    DialogBox(AppInstance, IDD_CHANGEPASSWORD, dialog, proc);
    FreeProcInstance(proc);
    SendMessage(dialog, WM_NEXTDLGCTL, (WPARAM)ConfigOkButton, 1);
}

BOOL SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    if (message == WM_INITDIALOG) {
        InitConfigureDialog(dialog);
        return 1;
    }
    if (message == WM_COMMAND) {
        switch (wParam) {
        case IDOK:
            SaveConfiguration(dialog);
            return 1;
        case IDCANCEL:
            EndDialog(dialog, 0);
            return 1;
        case IDC_PROTECT_CHECK:
            ToggleProtection(dialog);
            return 0;
        case IDC_SET_PASSWORD:
            ChangePassword(dialog);
            return 0;
        case IDC_INFO:
            ShowInformationBox(dialog);
            return 0;
        }
        return 0;
    }
    if (message == HelpMessage) ShowInformationBox(dialog);
    return 0;
}

void ShowInformationBox(HWND owner) {
    FARPROC proc = MakeProcInstance(ABOUTDLGPROC, AppInstance);
    if (!proc) return;
    DialogBoxParam(AppInstance, IDD_ABOUT, owner, proc, 0);
    FreeProcInstance(proc);
}

BOOL ABOUTDLGPROC(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    switch (message) {
    case WM_INITDIALOG:
        return 1;
    case WM_COMMAND:
        if (wParam == IDOK || wParam == IDCANCEL) EndDialog(box, 1);
        return 1;
    }
    return 0;
}
