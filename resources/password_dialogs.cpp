// Dialogs 2001 (the password prompt) and 2002 (the wrong-password box).
#include "platform/desktop.h"
#include "platform/kernel/module_resources.h"
#include "platform/user.h"
#include "resources/module_resources.h"

#define DIALOG_STYLE (WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT)
#define CONTROL (WS_CHILD | WS_VISIBLE)

// Both dialogs: a modal pop-up at 8,16 with the template caption that
// initialisation replaces, in 8-point Arial.
static platform::DialogTemplate SaverDialog(SHORT cx, SHORT cy) {
    platform::DialogTemplate d;
    d.style = DIALOG_STYLE;
    d.x = 8;
    d.y = 16;
    d.cx = cx;
    d.cy = cy;
    d.caption = "VELKARIS-Bildschirmschoner";
    d.fontName = "Arial";
    d.pointSize = 8;
    return d;
}

void InstallPasswordDialogs() {
    platform::DialogTemplate prompt = SaverDialog(182, 84);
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

    platform::DialogTemplate wrong = SaverDialog(174, 70);
    wrong.items = {
        {108, "STATIC", CONTROL | SS_ICON, 4, 4, 32, 32, ""},
        {-1, "STATIC", CONTROL | SS_LEFT | WS_GROUP, 38, 4, 140, 40,
         "Falsches Kennwort!\n\nPr\xFC" "fen Sie bitte das Kennwort und versuchen Sie es erneut."},
        {1, "BUTTON", CONTROL | BS_DEFPUSHBUTTON | WS_TABSTOP, 67, 52, 40, 14, "&OK"},
    };
    platform::TheDesktop().resources().setDialog(2002, wrong);
}
