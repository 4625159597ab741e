// Modules besides the running one, and the entries they export by name.
// The only such module the system looks for is the platform's pen
// extension; none is installed unless a test or host puts one here.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace platform {

class HandleAllocator;

// An exported entry as the system calls it: the pen extension's
// registration entry, with its flags and the register switch.
using PenAppEntry = std::function<void(WORD flags, BOOL registering)>;

class ModuleRegistry {
public:
    explicit ModuleRegistry(HandleAllocator& handles) : handles_(handles) {}

    // Adds a module; its handle, or 0 when no handle is free.
    HMODULE add(std::string name);
    // Removes a module and its entries; ids of its entries stop working.
    void remove(HMODULE module);
    // Exports an entry by name; false when the module is unknown.
    bool exportEntry(HMODULE module, std::string name, PenAppEntry entry);

    // The module GetSystemMetrics(SM_PENWINDOWS) reports: 0 unless set.
    void setPenExtension(HMODULE module) { penExtension_ = module; }
    HMODULE penExtension() const { return modules_.count(penExtension_) ? penExtension_ : 0; }

    // The id of an exported entry, 0 when the module or the name is unknown.
    // Ids are MAKELONG(2 * ordinal, module): even low words, so they never
    // equal a procedure instance, whose ids are odd.
    FARPROC find(HMODULE module, std::string_view name) const;
    // The entry behind an id, or nullptr.
    const PenAppEntry* entry(FARPROC id) const;

    // Modules outlive an instance of the running module: after the handle
    // allocator was reset, this takes their handles back out of it.
    void reclaimHandles();
    void clear();

private:
    struct Module {
        std::string name;
        std::vector<std::pair<std::string, PenAppEntry>> exports;  // ordinal = index + 1
    };
    HandleAllocator& handles_;
    std::map<HMODULE, Module> modules_;
    HMODULE penExtension_ = 0;
};

}  // namespace platform
