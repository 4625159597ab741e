// The file operations under the settings store: an advisory lock, replacing
// a file atomically, and clearing what a killed writer left behind.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/kernel/unique_fd.h"

namespace platform {

// An exclusive flock on a lock file, released with the object.
class FileLock {
public:
    // Waits at most `timeout` for the lock; nullopt when it cannot be had.
    static std::optional<FileLock> acquire(const std::filesystem::path& lockFile,
                                           std::chrono::milliseconds timeout);

private:
    explicit FileLock(UniqueFd fd) : fd_(std::move(fd)) {}
    UniqueFd fd_;
};

// Writes the text to a new file beside `path`, flushes it to the disk and
// renames it over `path`, so readers see the old or the new file, never a
// mix, and a failure (full disk, read-only folder, a file the user may not
// write) leaves the old file and no temporary file behind. A replaced file
// keeps its permission bits and owner; a new one is 0600.
bool ReplaceFile(const std::filesystem::path& path, std::string_view text);

// Removes the temporary files of `path` that a writer killed halfway left
// in its folder (ours only: regular files of this user). Called under the
// lock, when no writer of ours can be using one.
void RemoveLeftovers(const std::filesystem::path& path);

}  // namespace platform
