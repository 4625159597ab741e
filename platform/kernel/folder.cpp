#include "platform/kernel/folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/kernel/unique_fd.h"

namespace platform {

namespace {

bool IsDirectory(const std::filesystem::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool MakeFolder(const std::filesystem::path& folder) {
    if (folder.empty() || IsDirectory(folder)) return true;
    std::filesystem::path parent = folder.parent_path();
    if (parent != folder && !MakeFolder(parent)) return false;
    if (::mkdir(folder.c_str(), 0700) == 0) {
        // The umask may have taken bits away; the owner keeps all three.
        ::chmod(folder.c_str(), 0700);
        return true;
    }
    return errno == EEXIST && IsDirectory(folder);
}

void SyncFolder(const std::filesystem::path& folder) {
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd) ::fsync(fd.get());
}

}  // namespace platform
