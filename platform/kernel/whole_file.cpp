#include "platform/kernel/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/kernel/unique_fd.h"

namespace platform {

FileText ReadWholeFile(const std::filesystem::path& path, size_t limit) {
    FileText result;
    // Non-blocking, so that opening a FIFO without a writer returns at once.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd) {
        result.status = errno == ENOENT ? FileText::Status::Missing : FileText::Status::Unreadable;
        return result;
    }
    result.status = FileText::Status::Unreadable;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return result;
    if (!S_ISREG(st.st_mode)) {
        result.status = FileText::Status::NotAFile;
        return result;
    }
    if (static_cast<unsigned long long>(st.st_size) > limit) {
        result.status = FileText::Status::TooLarge;
        return result;
    }
    result.text.resize(static_cast<size_t>(st.st_size));
    size_t used = 0;
    for (;;) {
        if (used == result.text.size()) {
            // The file may have grown since fstat; read on up to the limit.
            if (used >= limit) {
                char probe;
                ssize_t n = ::read(fd.get(), &probe, 1);
                if (n == 0) break;
                result.text.clear();
                if (n > 0) result.status = FileText::Status::TooLarge;
                return result;
            }
            result.text.resize(std::min(limit, used + 65536));
        }
        ssize_t n = ::read(fd.get(), result.text.data() + used, result.text.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            result.text.clear();
            return result;
        }
        if (n == 0) break;
        used += static_cast<size_t>(n);
    }
    result.text.resize(used);
    result.status = FileText::Status::Read;
    return result;
}

std::string WhyNotRead(const FileText& file, const std::filesystem::path& path) {
    const std::string name = path.string();
    switch (file.status) {
    case FileText::Status::Read: return {};
    case FileText::Status::Missing: return name + " does not exist";
    case FileText::Status::NotAFile: return name + " is not a regular file";
    case FileText::Status::TooLarge: return name + " is too large";
    case FileText::Status::Unreadable: break;
    }
    return "cannot read " + name;
}

}  // namespace platform
