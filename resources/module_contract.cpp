// The module contract. The description begins with "SCRNSAVE :", which is
// how the desktop recognises a screen saver and lists it by the name after it.
#include "resources/module_contract.h"

const char ModuleName[] = "VELKARIS-SCRNSAVE";
const char ModuleDescription[] = "SCRNSAVE :Velkaris Varo 1 Facettra";
const char ModuleKind[] = "Windows 3.1 application, protected mode only, a data segment per instance";
const WORD ModuleHeapSize = 4000;
const WORD ModuleStackSize = 5000;

const ModuleExport ModuleExports[] = {
    {1, "SCREENSAVERPROC"},
    {2, "SCREENSAVERCONFIGUREDIALOG"},
    {3, "ARROWCONTROLPROC"},
    {4, "DLGCHANGEPASSWORD"},
    {5, "DLGGETPASSWORD"},
    {6, "DLGINVALIDPASSWORD"},
    {7, "HELPMESSAGEFILTERHOOKFUNCTION"},
    {8, "ABOUTDLGPROC"},
};
const WORD ModuleExportCount = sizeof ModuleExports / sizeof ModuleExports[0];
