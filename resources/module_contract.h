// What the built module declares to the platform: its name, description,
// exported procedures with their ordinals, and heap and stack sizes.
#pragma once

#include "platform/types.h"

struct ModuleExport {
    WORD ordinal;
    const char* name;
};

extern const char ModuleName[];
extern const char ModuleDescription[];
extern const char ModuleKind[];
extern const WORD ModuleHeapSize;
extern const WORD ModuleStackSize;
extern const ModuleExport ModuleExports[];
extern const WORD ModuleExportCount;
