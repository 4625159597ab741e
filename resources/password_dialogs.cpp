// The password prompt, the wrong-password box and the change-password
// dialog: modal pop-ups at 8,16 in 8-point Arial. The first two carry a
// template caption that initialisation replaces.
#include "platform/resource.h"
#include "platform/user.h"
#include "resources/module_resources.h"
#include "resources/resource_ids.h"

#define SAVER_DIALOG_STYLE (WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT)

static const DLGITEMRESOURCE PromptItems[] = {
    ICON(IDC_PASSWORD_ICON, 4, 4, 32, 32, 0),
    LTEXT("Der Bildschirmschoner, den Sie verwenden, verf\xFC"
          "gt \xFC"
          "ber einen Kennwortschutz."
          "\n\nGeben Sie bitte das Kennwort ein.",
          IDC_STATIC, 38, 4, 140, 40, 0),
    LTEXT("&Kennwort:", IDC_PASSWORD_LABEL, 14, 50, 50, 8, 0),
    EDITTEXT(IDC_PASSWORD_EDIT, 68, 48, 80, 12, ES_PASSWORD),
    DEFPUSHBUTTON("&OK", IDOK, 48, 66, 40, 14, 0),
    PUSHBUTTON("&Abbruch", IDCANCEL, 94, 66, 40, 14, 0),
};

static const DIALOGRESOURCE PromptDialog = {
    8, 16, 182, 84, SAVER_DIALOG_STYLE, "VELKARIS-Bildschirmschoner", 8, "Arial", DIALOG_ITEMS(PromptItems),
};

static const DLGITEMRESOURCE WrongPasswordItems[] = {
    ICON(IDC_PASSWORD_ICON, 4, 4, 32, 32, 0),
    LTEXT("Falsches Kennwort!\n\nPr\xFC"
          "fen Sie bitte das Kennwort und versuchen Sie es erneut.",
          IDC_STATIC, 38, 4, 140, 40, 0),
    DEFPUSHBUTTON("&OK", IDOK, 67, 52, 40, 14, 0),
};

static const DIALOGRESOURCE WrongPasswordDialog = {
    8, 16, 174, 70, SAVER_DIALOG_STYLE, "VELKARIS-Bildschirmschoner", 8, "Arial", DIALOG_ITEMS(WrongPasswordItems),
};

static const DLGITEMRESOURCE ChangePasswordItems[] = {
    LTEXT("Altes &Kennwort:", IDC_OLD_PASSWORD_LABEL, 4, 4, 80, 8, 0),
    EDITTEXT(IDC_OLD_PASSWORD, 88, 2, 82, 12, ES_PASSWORD),
    LTEXT("&Neues Kennwort:", IDC_NEW_PASSWORD_LABEL, 4, 18, 80, 8, 0),
    EDITTEXT(IDC_NEW_PASSWORD, 88, 16, 82, 12, ES_PASSWORD),
    LTEXT("Kontroll&eingabe:", IDC_CONFIRM_PASSWORD_LABEL, 4, 32, 80, 8, 0),
    EDITTEXT(IDC_CONFIRM_PASSWORD, 88, 30, 82, 12, ES_PASSWORD),
    DEFPUSHBUTTON("&OK", IDOK, 44, 60, 40, 14, 0),
    PUSHBUTTON("&Abbruch", IDCANCEL, 90, 60, 40, 14, 0),
};

static const DIALOGRESOURCE ChangePasswordDialog = {
    8,
    16,
    174,
    78,
    SAVER_DIALOG_STYLE,
    "\xC4"
    "ndere Kennwort...",
    8,
    "Arial",
    DIALOG_ITEMS(ChangePasswordItems),
};

void InstallPasswordDialogs() {
    RegisterDialogResource(IDD_GETPASSWORD, &PromptDialog);
    RegisterDialogResource(IDD_INVALIDPASSWORD, &WrongPasswordDialog);
    RegisterDialogResource(IDD_CHANGEPASSWORD, &ChangePasswordDialog);
}
