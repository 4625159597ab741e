/*
 * Carries one file between the module's file system and the page's storage. Both directions end by
 * noting the file's inode, size and time in seen_, and store compares against that note to skip a
 * file that has not changed.
 */
#include "platform/host/web/stored_file.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string_view>

#include "platform/host/web/browser_bridge.h"
#include "platform/kernel/output_file.h"

namespace platform::web {

StoredFile::StoredFile(std::string path, std::string storageKey)
    : path_(std::move(path)), key_(std::move(storageKey)) {}

StoredFile::Seen StoredFile::look() const {
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0) return Seen{};
    // A write of the profile store lands as a new file: a new inode.
    return Seen{static_cast<uint64_t>(st.st_ino), static_cast<int64_t>(st.st_size),
                static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

bool StoredFile::load() {
    int length = 0;
    // The bytes come from malloc, so they are given back with free.
    std::unique_ptr<uint8_t, decltype(&std::free)> bytes(velkaris_storage_get(key_.c_str(), &length), &std::free);
    if (!bytes) {
        // Noting the file as it stands keeps the first store from sending an unchanged file.
        seen_ = look();
        return true;
    }
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path_).parent_path();
    std::filesystem::create_directories(folder, ec);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
    std::string error;
    auto file = OutputFile::create(path_, error);
    if (!file) return false;
    file->write(std::string_view(reinterpret_cast<const char*>(bytes.get()), static_cast<size_t>(length)));
    if (!file->commit(error)) return false;
    seen_ = look();
    return true;
}

bool StoredFile::store() {
    const Seen now = look();
    // A size of -1 means there is no file: the stored bytes stay as they are.
    if (now == seen_ || now.size < 0) return true;
    std::ifstream in(path_, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) return false;
    if (!velkaris_storage_set(key_.c_str(), reinterpret_cast<const uint8_t*>(bytes.data()),
                              static_cast<int>(bytes.size())))
        return false;
    // The look from before the read is kept, so a change made meanwhile still counts as new.
    seen_ = now;
    return true;
}

}  // namespace platform::web
