#include "platform/profile/profile_store.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel/cp1252.h"
#include "platform/kernel/file_system.h"
#include "platform/profile/ini_document.h"
#include "platform/profile/profile_files.h"

namespace platform {

namespace {

SHORT CopyText(std::string_view text, LPSTR buffer, SHORT size) {
    size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    std::memmove(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<SHORT>(n);
}

// A file marked as UTF-8 (a byte order mark at its start) holds its texts
// as UTF-8: the code page's names and values go in converted and come out
// converted back, so the file stays valid UTF-8 for the editors and
// programs that take it as such, and every value reads back as the bytes it
// was written as. A value that is not UTF-8 (typed in by hand) reads as it
// stands.
std::string InFile(std::string_view text, bool utf8) { return utf8 ? cp1252::ToUtf8(text) : std::string(text); }

std::string FromFile(std::string_view text, bool utf8) {
    if (!utf8) return std::string(text);
    auto converted = cp1252::FromUtf8(text);
    return converted ? *std::move(converted) : std::string(text);
}

SHORT CopyNameList(const std::vector<std::string>& names, LPSTR buffer, SHORT size) {
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    const size_t capacity = static_cast<size_t>(size);
    size_t pos = 0;
    for (const std::string& name : names) {
        if (pos + name.size() + 2 <= capacity) {
            std::memcpy(buffer + pos, name.data(), name.size());
            buffer[pos + name.size()] = '\0';
            pos += name.size() + 1;
            continue;
        }
        size_t fits = capacity - 2 - std::min(pos, capacity - 2);
        std::memcpy(buffer + pos, name.data(), std::min(fits, name.size()));
        buffer[capacity - 2] = '\0';
        buffer[capacity - 1] = '\0';
        return static_cast<SHORT>(capacity - 2);
    }
    buffer[pos] = '\0';
    return static_cast<SHORT>(pos);
}

}  // namespace

ProfileStore::ProfileStore() : folder_(SettingsFolder()) {}

std::optional<std::filesystem::path> ProfileStore::fileFor(LPCSTR fileName) const {
    if (!fileName) return std::nullopt;
    std::string_view name(fileName);
    if (name.empty() || name.front() == '.' || name.find_first_of("/\\") != std::string_view::npos ||
        name.find("..") != std::string_view::npos)
        return std::nullopt;
    return folder_ / std::string(name);
}

void ProfileStore::setOverride(std::string fileName, std::string section, std::string key, std::string value) {
    const size_t held = overrideOf(section.c_str(), key.c_str(), fileName.c_str());
    if (held < overrides_.size()) {
        overrides_[held].value = std::move(value);
        return;
    }
    overrides_.push_back(Override{std::move(fileName), std::move(section), std::move(key), std::move(value)});
}

size_t ProfileStore::overrideOf(LPCSTR section, LPCSTR key, LPCSTR fileName) const {
    size_t i = 0;
    if (!section || !key || !fileName) return overrides_.size();
    for (; i < overrides_.size(); ++i) {
        const Override& o = overrides_[i];
        if (o.fileName == fileName && ini::SameName(o.section, section) && ini::SameName(o.key, key)) break;
    }
    return i;
}

SHORT ProfileStore::getInt(LPCSTR section, LPCSTR key, SHORT defaultValue, LPCSTR fileName) const {
    if (const size_t o = overrideOf(section, key, fileName); o < overrides_.size()) {
        const auto& value = overrides_[o].value;
        return value && !value->empty() ? ini::IntegerValue(*value) : defaultValue;
    }
    try {
        auto path = fileFor(fileName);
        if (!path || !section || !key) return defaultValue;
        FileText file = ReadWholeFile(*path, kMaxFileSize);
        if (file.status != FileText::Status::Read) return defaultValue;
        const bool utf8 = ini::IsMarkedUtf8(file.text);
        auto value = ini::FindValue(file.text, InFile(section, utf8), InFile(key, utf8));
        if (!value || value->empty()) return defaultValue;
        return ini::IntegerValue(*value);
    } catch (const std::exception&) {
        return defaultValue;
    }
}

SHORT ProfileStore::getString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, SHORT size,
                              LPCSTR fileName) const {
    if (!buffer || size <= 0) return 0;
    std::string_view fallback = defaultValue ? defaultValue : "";
    if (const size_t o = overrideOf(section, key, fileName); o < overrides_.size()) {
        const auto& value = overrides_[o].value;
        return CopyText(value ? std::string_view(*value) : fallback, buffer, size);
    }
    try {
        auto path = fileFor(fileName);
        if (!path) return CopyText(fallback, buffer, size);
        FileText file = ReadWholeFile(*path, kMaxFileSize);
        std::string_view text;
        if (file.status == FileText::Status::Read) text = file.text;
        const bool utf8 = ini::IsMarkedUtf8(text);
        if (!section || !key) {
            std::vector<std::string> names;
            for (std::string_view name : section ? ini::KeyNames(text, InFile(section, utf8)) : ini::SectionNames(text))
                names.push_back(FromFile(name, utf8));
            return CopyNameList(names, buffer, size);
        }
        auto value = ini::FindValue(text, InFile(section, utf8), InFile(key, utf8));
        return CopyText(value ? FromFile(*value, utf8) : std::string(fallback), buffer, size);
    } catch (const std::exception&) {
        return CopyText(fallback, buffer, size);
    }
}

bool ProfileStore::write(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
    if (const size_t o = overrideOf(section, key, fileName); o < overrides_.size()) {
        if (value && !ini::IsStorableValue(value)) return false;
        overrides_[o].value = value ? std::optional<std::string>(value) : std::nullopt;
        return true;
    }
    try {
        auto path = fileFor(fileName);
        if (!path || !section || !ini::IsStorableSection(section)) return false;
        if (key && !ini::IsStorableKey(key)) return false;
        if (key && value && !ini::IsStorableValue(value)) return false;

        if (!MakeFolder(folder_)) return false;
        std::string lockName = ".";
        lockName += path->filename().string();
        lockName += ".lock";
        auto lock = FileLock::acquire(folder_ / lockName, lockTimeout_);
        if (!lock) return false;

        // A settings file kept elsewhere through a link stays a link: the
        // file it points to is the one replaced.
        const auto behind = FileBehindLink(*path);
        if (!behind) return false;
        const std::filesystem::path& target = *behind;

        RemoveLeftovers(target);
        FileText file = ReadWholeFile(target, kMaxFileSize);
        const bool exists = file.status == FileText::Status::Read;
        if (!exists && file.status != FileText::Status::Missing) return false;
        if (!exists && (!key || !value)) return true;  // nothing to remove

        const bool utf8 = ini::IsMarkedUtf8(file.text);
        const std::string inSection = InFile(section, utf8);
        std::string changed = !key     ? ini::RemoveSection(file.text, inSection)
                              : !value ? ini::RemoveKey(file.text, inSection, InFile(key, utf8))
                                       : ini::SetValue(file.text, inSection, InFile(key, utf8), InFile(value, utf8));
        if (exists && changed == file.text) return true;
        if (changed.size() > kMaxFileSize) return false;
        return ReplaceFile(target, changed);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace platform
