#include "app/run_settings.h"

#include <string>

#include "platform/api/desktop.h"
#include "platform/kernel/registered_resources.h"
#include "platform/profile/profile_store.h"
#include "resources/resource_ids.h"
#include "settings/settings_store.h"

void ApplyRunSettings(const HostOptions& options) {
    platform::Desktop& desktop = platform::TheDesktop();
    const std::string* saverSection = desktop.resources().findString(IDS_SAVER_SECTION);
    const std::string* file = desktop.resources().findString(IDS_INI_FILE);
    if (!saverSection || !file) return;
    for (const RunSetting& setting : kRunSettings) {
        const auto& value = options.*setting.value;
        if (!value) continue;
        desktop.profiles().setOverride(*file, setting.collectionSection ? COLLECTION_SECTION : *saverSection, setting.key,
                                       std::to_string(*value));
    }
}
