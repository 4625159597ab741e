// The string table, in code page 1252: the settings file, its section and
// key names, and the texts of the change-password dialog's boxes.
#include "platform/resource.h"
#include "resources/module_resources.h"

static const STRINGRESOURCE StringTable[] = {
    {1000, "PWProtected"},
    {1001, "control.ini"},
    {1002, "ScreenSaver"},
    {1003, "Password"},
    {1004, "Das neue Kennwort und die Kontrolleingabe stimmen nicht \xFC" "berein.\n\n"
           "Versuchen Sie es erneut."},
    {1005, "\xC4" "ndere Kennwort..."},
    {1006, "Das alte Kennwort stimmt nicht.\n\n"
           "Pr\xFC" "fen Sie die Eingabe und versuchen Sie es erneut."},
    {1007, "Screen Saver.Velkaris Varo1 Fac"},
};

void InstallStringTable() {
    RegisterStringTable(StringTable, sizeof StringTable / sizeof StringTable[0]);
}
