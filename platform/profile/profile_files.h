// The file operations under the settings store: reading a file in one go,
// making its folder, an advisory lock, and replacing a file atomically.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A file descriptor closed with the object.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { close(); }

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // False when closing reported an error (a write that did not make it).
    bool close();

private:
    int fd_ = -1;
};

struct FileText {
    enum class Status { Read, Missing, Unreadable };
    Status status = Status::Missing;
    std::string text;
    mode_t mode = 0600;  // permission bits of the file that was read
};

// The whole file, read through one descriptor, so a file renamed over it
// meanwhile is never seen half. Anything but a regular file of at most
// `limit` bytes is Unreadable (a FIFO or device never blocks the caller).
FileText ReadWholeFile(const std::filesystem::path& path, size_t limit);

// Makes the folder and any missing parents, each new one 0700.
bool MakeFolder(const std::filesystem::path& folder);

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
// mix, and a failure (full disk, read-only folder) leaves the old file and
// no temporary file behind. The new file gets the permission bits `mode`.
bool ReplaceFile(const std::filesystem::path& path, std::string_view text, mode_t mode);

}  // namespace platform
