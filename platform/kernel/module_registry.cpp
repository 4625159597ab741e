#include "platform/kernel/module_registry.h"

#include "platform/kernel/handle_allocator.h"

namespace platform {

namespace {
constexpr std::size_t kMaxExports = 0x7FFF;  // 2 * ordinal must fit a word
}

HMODULE ModuleRegistry::add(std::string name) {
    HMODULE module = handles_.allocate();
    if (module == 0) return 0;
    modules_[module] = Module{std::move(name), {}};
    return module;
}

void ModuleRegistry::remove(HMODULE module) {
    if (modules_.erase(module) == 0) return;
    handles_.release(module);
    if (penExtension_ == module) penExtension_ = 0;
}

bool ModuleRegistry::exportEntry(HMODULE module, std::string name, PenAppEntry entry) {
    auto it = modules_.find(module);
    if (it == modules_.end() || !entry) return false;
    auto& exports = it->second.exports;
    for (auto& [existing, e] : exports) {
        if (existing == name) {
            e = std::move(entry);
            return true;
        }
    }
    if (exports.size() >= kMaxExports) return false;
    exports.emplace_back(std::move(name), std::move(entry));
    return true;
}

FARPROC ModuleRegistry::find(HMODULE module, std::string_view name) const {
    auto it = modules_.find(module);
    if (it == modules_.end()) return 0;
    const auto& exports = it->second.exports;
    for (std::size_t i = 0; i < exports.size(); ++i) {
        if (exports[i].first == name) return static_cast<FARPROC>(MAKELONG(static_cast<WORD>(2 * (i + 1)), module));
    }
    return 0;
}

const PenAppEntry* ModuleRegistry::entry(FARPROC id) const {
    WORD low = LOWORD(id);
    if (low == 0 || low % 2 != 0) return nullptr;
    auto it = modules_.find(HIWORD(id));
    if (it == modules_.end()) return nullptr;
    std::size_t index = low / 2 - 1;
    if (index >= it->second.exports.size()) return nullptr;
    return &it->second.exports[index].second;
}

void ModuleRegistry::reclaimHandles() {
    for (const auto& [module, m] : modules_) handles_.claim(module);
}

void ModuleRegistry::clear() {
    for (const auto& [module, m] : modules_) handles_.release(module);
    modules_.clear();
    penExtension_ = 0;
}

}  // namespace platform
