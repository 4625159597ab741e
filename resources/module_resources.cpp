#include "resources/module_resources.h"

void InstallModuleResources() {
    InstallStringTable();
    InstallPasswordDialogs();
    InstallConfigurationDialogs();
    InstallSaverIcon();
}
