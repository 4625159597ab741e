// The string table, in code page 1252: the settings file, its section and
// key names, and the texts of the change-password dialog's boxes.
#include "platform/resource.h"
#include "resources/module_resources.h"
#include "resources/resource_ids.h"

static const STRINGRESOURCE StringTable[] = {
    {IDS_PROTECTED_KEY, "PWProtected"},
    {IDS_INI_FILE, "control.ini"},
    {IDS_PASSWORD_SECTION, "ScreenSaver"},
    {IDS_PASSWORD_KEY, "Password"},
    {IDS_MISMATCH,
     "Das neue Kennwort und die Kontrolleingabe stimmen nicht \xFC"
     "berein.\n\n"
     "Versuchen Sie es erneut."},
    {IDS_CHANGE_PASSWORD_CAPTION,
     "\xC4"
     "ndere Kennwort..."},
    {IDS_WRONG_OLD_PASSWORD,
     "Das alte Kennwort stimmt nicht.\n\n"
     "Pr\xFC"
     "fen Sie die Eingabe und versuchen Sie es erneut."},
    {IDS_SAVER_SECTION, "Screen Saver.Velkaris Varo1 Fac"},
};

void InstallStringTable() { RegisterStringTable(StringTable, sizeof StringTable / sizeof StringTable[0]); }
