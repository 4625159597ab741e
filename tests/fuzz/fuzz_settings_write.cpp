// One change to a settings file of any bytes: the change is there when read
// back, and every other section keeps its keys and values.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/profile/ini_document.h"

namespace ini = platform::ini;

namespace {

// The first bytes choose the change: an operation, then section, key and
// value, each up to a NUL; the rest is the file.
struct Change {
    int operation = 0;  // 0 set, 1 remove a key, 2 remove a section
    std::string_view section, key, value, file;
};

std::optional<Change> Split(std::string_view input) {
    if (input.empty()) return std::nullopt;
    Change c;
    c.operation = static_cast<unsigned char>(input[0]) % 3;
    input.remove_prefix(1);
    std::string_view* parts[] = {&c.section, &c.key, &c.value};
    for (std::string_view* part : parts) {
        size_t nul = input.find('\0');
        if (nul == std::string_view::npos) return std::nullopt;
        *part = input.substr(0, nul);
        input.remove_prefix(nul + 1);
    }
    c.file = input;
    return c;
}

struct Entry {
    std::string section, key;
    std::optional<std::string> value;
};

// The keys and values of every section but `except`.
std::vector<Entry> Others(std::string_view text, std::string_view except) {
    std::vector<Entry> entries;
    for (std::string_view section : ini::SectionNames(text)) {
        if (ini::SameName(section, ini::TrimBlanks(except))) continue;
        for (std::string_view key : ini::KeyNames(text, section)) {
            auto value = ini::FindValue(text, section, key);
            entries.push_back({std::string(section), std::string(key),
                               value ? std::optional<std::string>(std::string(*value)) : std::nullopt});
        }
    }
    return entries;
}

bool Same(const std::vector<Entry>& a, const std::vector<Entry>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].section != b[i].section || a[i].key != b[i].key || a[i].value != b[i].value) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto change = Split(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!change || !ini::IsStorableSection(change->section)) return 0;
    const bool withKey = change->operation != 2;
    if (withKey && !ini::IsStorableKey(change->key)) return 0;
    if (change->operation == 0 && !ini::IsStorableValue(change->value)) return 0;

    std::string after;
    if (change->operation == 0) after = ini::SetValue(change->file, change->section, change->key, change->value);
    else if (change->operation == 1) after = ini::RemoveKey(change->file, change->section, change->key);
    else after = ini::RemoveSection(change->file, change->section);

    auto value = ini::FindValue(after, change->section, change->key);
    if (change->operation == 0 && (!value || *value != change->value.substr(0, change->value.find('\0'))))
        __builtin_trap();
    if (change->operation == 1 && value) __builtin_trap();
    if (change->operation == 2)
        for (std::string_view section : ini::SectionNames(after))
            if (ini::SameName(section, ini::TrimBlanks(change->section))) __builtin_trap();
    if (!Same(Others(change->file, change->section), Others(after, change->section))) __builtin_trap();
    return 0;
}
