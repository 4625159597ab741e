// The configuration dialog and the information box: visible modal pop-ups
// at 8,16 in 8-point Arial.
#include "platform/resource.h"
#include "platform/user.h"
#include "resources/module_resources.h"
#include "resources/resource_ids.h"

#define CONFIG_DIALOG_STYLE (WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT)

static const DLGITEMRESOURCE ConfigureItems[] = {
    CONTROL("&Zeitintervall:", IDC_STATIC, "STATIC", SS_LEFT, 4, 6, 70, 8),
    EDITTEXT(IDC_SPEED_EDIT, 76, 4, 16, 12, 0),
    CONTROL("ms", IDC_STATIC, "STATIC", SS_LEFT, 94, 6, 14, 8),
    CONTROL("Anzahl &Figuren:", IDC_STATIC, "STATIC", SS_LEFT, 4, 22, 70, 8),
    EDITTEXT(IDC_OBJECTS_EDIT, 76, 20, 26, 12, 0),
    DEFPUSHBUTTON("&OK", IDOK, 132, 6, 48, 14, WS_GROUP),
    PUSHBUTTON("&Abbruch", IDCANCEL, 132, 24, 48, 14, 0),
    PUSHBUTTON("&Info ...", IDC_INFO, 132, 42, 48, 14, 0),
    GROUPBOX("Kennworteinstellungen", IDC_STATIC, 4, 60, 176, 32, 0),
    AUTOCHECKBOX("&Kennwortschutz", IDC_PROTECT_CHECK, 10, 74, 84, 10, 0),
    PUSHBUTTON("&Setze Kennwort...", IDC_SET_PASSWORD, 104, 72, 72, 14, 0),
};

static const DIALOGRESOURCE ConfigureDialog = {
    8, 16, 184, 94, CONFIG_DIALOG_STYLE, "Velkaris: Varo 1 Facettra", 8, "Arial", DIALOG_ITEMS(ConfigureItems),
};

static const DLGITEMRESOURCE AboutItems[] = {
    CONTROL("", IDC_STATIC, "STATIC", SS_BLACKFRAME, 43, 3, 162, 16),
    CTEXT("Velkaris: Varo 1 Facettra", IDC_STATIC, 47, 7, 154, 8, 0),
    CTEXT("Ein Bildschirmschoner der Sammlung Velkaris\n"
          "mit gespiegelten Figuren in zuf\xE4lligen Farben",
          IDC_STATIC, 8, 19, 232, 16, 0),
    CTEXT("Version " VELKARIS_VERSION, IDC_STATIC, 8, 35, 232, 8, 0),
    CONTROL("", IDC_STATIC, "STATIC", SS_GRAYFRAME, 6, 44, 236, 118),
    LTEXT("Der Bildschirmschoner nimmt das Bild des Desktops mit einem von dreizehn "
          "\xDC"
          "berg\xE4ngen fort und zeichnet dann Linien, Dreiecke, Rechtecke und "
          "Ellipsen, jede viermal gespiegelt.",
          IDC_STATIC, 8, 46, 232, 26, 0),
    LTEXT("Zeitintervall: die Zeit in Millisekunden zwischen zwei Gruppen von Figuren. "
          "Je kleiner der Wert, desto schneller entsteht das Bild.",
          IDC_STATIC, 8, 72, 232, 18, 0),
    LTEXT("Anzahl Figuren: so viele Figuren (5 bis 1000) entstehen, bevor der Bildschirm "
          "wieder schwarz wird.",
          IDC_STATIC, 8, 90, 232, 18, 0),
    LTEXT("Kennwortschutz: der Bildschirmschoner endet erst nach Eingabe des Kennworts, "
          "das f\xFCr alle Bildschirmschoner des Desktops gilt.",
          IDC_STATIC, 8, 108, 232, 18, 0),
    LTEXT("\x84Setze Kennwort...\x93 speichert das Kennwort sofort, auch bei Abbruch.", IDC_STATIC, 8, 126, 232, 10, 0),
    LTEXT("Eine Taste, ein Mausklick oder eine Mausbewegung beendet den Bildschirmschoner; "
          "bei Kennwortschutz erst die Eingabe des Kennworts und die Eingabetaste.",
          IDC_STATIC, 8, 136, 232, 24, 0),
    DEFPUSHBUTTON("&OK", IDOK, 104, 168, 40, 14, WS_GROUP),
};

static const DIALOGRESOURCE AboutDialog = {
    8, 16, 248, 188, CONFIG_DIALOG_STYLE, "VELKARIS - Information", 8, "Arial", DIALOG_ITEMS(AboutItems),
};

void InstallConfigurationDialogs() {
    RegisterDialogResource(IDD_CONFIGURE, &ConfigureDialog);
    RegisterDialogResource(IDD_ABOUT, &AboutDialog);
}
