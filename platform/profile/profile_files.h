// Replacing a settings file atomically; the lock and the clearing of what a
// killed writer left behind are the file layer's (platform/kernel/file_system.h).
#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

// Writes the text to a new file beside `path`, flushes it to the disk and
// renames it over `path`, so readers see the old or the new file, never a
// mix, and a failure (full disk, read-only folder, a file the user may not
// write) leaves the old file and no temporary file behind. A replaced file
// keeps its permission bits and owner; a new one is 0600.
bool ReplaceFile(const std::filesystem::path& path, std::string_view text);

}  // namespace platform
