// Reading a whole file in one go, safely: only regular files are read, so a
// FIFO or a device named by mistake never blocks or floods the caller.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace platform {

struct FileText {
    enum class Status { Read, Missing, Unreadable, NotAFile, TooLarge };
    Status status = Status::Missing;
    std::string text;
};

// The whole file, read through one descriptor, so a file renamed over it
// meanwhile is never seen half. Anything but a regular file of at most
// `limit` bytes is not read.
FileText ReadWholeFile(const std::filesystem::path& path, size_t limit);

// One line for the user on why the file was not read ("... is not a
// regular file"), empty when it was.
std::string WhyNotRead(const FileText& file, const std::filesystem::path& path);

}  // namespace platform
