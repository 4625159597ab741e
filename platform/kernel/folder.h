// Folders the platform makes for its own files.
#pragma once

#include <filesystem>

namespace platform {

// Makes the folder and any missing parents, each new one 0700 whatever the
// umask: the platform's folders hold settings and passwords.
bool MakeFolder(const std::filesystem::path& folder);

// Makes a rename in the folder durable; a failure here loses nothing the
// rename has not already done, so it is not reported.
void SyncFolder(const std::filesystem::path& folder);

}  // namespace platform
