#include "app/run_settings.h"

#include <string>

#include "platform/api/embedding.h"
#include "platform/kernel.h"
#include "resources/resource_ids.h"
#include "settings/settings_store.h"

void ApplyRunSettings(const HostOptions& options) {
    // The module's names of its section and of the settings file.
    char saverSection[256];
    char file[256];
    if (!LoadString(0, IDS_SAVER_SECTION, saverSection, static_cast<SHORT>(sizeof saverSection)) ||
        !LoadString(0, IDS_INI_FILE, file, static_cast<SHORT>(sizeof file)))
        return;
    for (const RunSetting& setting : kRunSettings) {
        const auto& value = options.*setting.value;
        if (!value) continue;
        platform::TheDesktop().profiles().setOverride(
            file, setting.collectionSection ? COLLECTION_SECTION : saverSection, setting.key, std::to_string(*value));
    }
}
