// The module declares its resources: strings, dialog templates and icons.
#include "platform/api/desktop.h"
#include "platform/kernel/registered_resources.h"
#include "platform/resource.h"

// Adds the entries one by one under their own ids, which LoadString later looks up. Entries with a
// null text are skipped, and a count of 0 or less adds nothing.
void RegisterStringTable(const STRINGRESOURCE* table, SHORT count) {
    if (!table) return;
    platform::RegisteredResources& resources = platform::TheDesktop().resources();
    for (SHORT i = 0; i < count; ++i)
        if (table[i].text) resources.setString(table[i].id, table[i].text);
}

// The pointer is handed on without a null check.
void RegisterDialogResource(UINT id, const DIALOGRESOURCE* dialog) {
    platform::TheDesktop().resources().setDialog(id, dialog);
}

void RegisterIconResource(UINT id, const ICONRESOURCE* icon) { platform::TheDesktop().resources().setIcon(id, icon); }
