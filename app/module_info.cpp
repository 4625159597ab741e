#include "app/module_info.h"

#include <cstdio>

#include "resources/module_contract.h"

int PrintModuleInfo() {
    std::printf("name: %s\n", ModuleName);
    std::printf("description: %s\n", ModuleDescription);
    std::printf("kind: %s\n", ModuleKind);
    std::printf("heap: %u bytes\n", static_cast<unsigned>(ModuleHeapSize));
    std::printf("stack: %u bytes\n", static_cast<unsigned>(ModuleStackSize));
    std::printf("exports:\n");
    for (WORD i = 0; i < ModuleExportCount; ++i)
        std::printf("  @%u %s\n", static_cast<unsigned>(ModuleExports[i].ordinal), ModuleExports[i].name);
    return 0;
}
