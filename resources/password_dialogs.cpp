// Dialogs 2001 (the password prompt) and 2002 (the wrong-password box).
#include "platform/desktop.h"
#include "platform/kernel/module_resources.h"
#include "platform/user.h"
#include "resources/module_resources.h"

#define DIALOG_STYLE (WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT)
#define CONTROL (WS_CHILD | WS_VISIBLE)

static const char DialogCaption[] = "VELKARIS-Bildschirmschoner";

void InstallPasswordDialogs() {
    platform::DialogTemplate prompt;
    prompt.style = DIALOG_STYLE;
    prompt.x = 8;
    prompt.y = 16;
    prompt.cx = 182;
    prompt.cy = 84;
    prompt.caption = DialogCaption;
    prompt.fontName = "Arial";
    prompt.pointSize = 8;
    prompt.items = {
        {108, "STATIC", CONTROL | SS_ICON, 4, 4, 32, 32, ""},
        {-1, "STATIC", CONTROL | SS_LEFT | WS_GROUP, 38, 4, 140, 40,
         "Der Bildschirmschoner, den Sie verwenden, verf\xFC" "gt \xFC" "ber einen Kennwortschutz."
         "\n\nGeben Sie bitte das Kennwort ein."},
        {103, "STATIC", CONTROL | SS_LEFT | WS_GROUP, 14, 50, 50, 8, "&Kennwort:"},
        {107, "EDIT", CONTROL | WS_BORDER | WS_TABSTOP | ES_PASSWORD, 68, 48, 80, 12, ""},
        {1, "BUTTON", CONTROL | BS_DEFPUSHBUTTON | WS_TABSTOP, 48, 66, 40, 14, "&OK"},
        {2, "BUTTON", CONTROL | BS_PUSHBUTTON | WS_TABSTOP, 94, 66, 40, 14, "&Abbruch"},
    };
    platform::TheDesktop().resources().setDialog(2001, prompt);

    platform::DialogTemplate wrong;
    wrong.style = DIALOG_STYLE;
    wrong.x = 8;
    wrong.y = 16;
    wrong.cx = 174;
    wrong.cy = 70;
    wrong.caption = DialogCaption;
    wrong.fontName = "Arial";
    wrong.pointSize = 8;
    wrong.items = {
        {108, "STATIC", CONTROL | SS_ICON, 4, 4, 32, 32, ""},
        {-1, "STATIC", CONTROL | SS_LEFT | WS_GROUP, 38, 4, 140, 40,
         "Falsches Kennwort!\n\nPr\xFC" "fen Sie bitte das Kennwort und versuchen Sie es erneut."},
        {1, "BUTTON", CONTROL | BS_DEFPUSHBUTTON | WS_TABSTOP, 67, 52, 40, 14, "&OK"},
    };
    platform::TheDesktop().resources().setDialog(2002, wrong);
}
