#include "platform/kernel/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/kernel/folder.h"
#include "platform/kernel/unique_fd.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

std::string Reason(const std::string& what) { return what + ": " + std::strerror(errno); }

fs::path FolderOf(const fs::path& path) {
    fs::path folder = path.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

struct Target {
    fs::path path;  // the file to replace: the target, or the file its link names
    bool exists = false;
    struct stat st {};
};

// Finds the file to replace and checks that it may be; the reason when not.
std::string Examine(const fs::path& target, Target& out) {
    const std::string name = target.string();
    out.path = target;
    struct stat link {};
    if (::lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        std::error_code error;
        out.path = fs::canonical(target, error);
        if (error) return name + " is a link to nothing";
    }
    if (::stat(out.path.c_str(), &out.st) == 0) {
        out.exists = true;
        if (!S_ISREG(out.st.st_mode)) return name + " is not a regular file";
        // Opening for writing changes nothing; it asks the file system
        // whether this user may write the file at all.
        UniqueFd probe(::open(out.path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!probe) return Reason("cannot write " + name);
    } else if (errno != ENOENT) {
        return Reason("cannot write " + name);
    }
    const fs::path folder = FolderOf(out.path);
    struct stat dir {};
    if (::stat(folder.c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode))
        return "the folder of " + name + " does not exist";
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return Reason("cannot write " + name);
    return {};
}

mode_t DefaultNewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

std::string CheckOutputTarget(const fs::path& target) {
    Target examined;
    return Examine(target, examined);
}

bool IsTemporaryNameOf(std::string_view candidate, std::string_view name) {
    constexpr size_t kSuffix = 7;  // ".XXXXXX"
    if (candidate.size() != 1 + name.size() + kSuffix || candidate.front() != '.' ||
        candidate.substr(1, name.size()) != name || candidate[1 + name.size()] != '.')
        return false;
    for (char c : candidate.substr(candidate.size() - 6))
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// The error is kept with the sink as the write fails, since errno changes
// by the time a caller looks (a stat of the target, a library's clean-up).
struct OutputFile::Sink {
    int fd = -1;
    int error = 0;
};

ssize_t OutputFile::SinkWrite(void* cookie, const char* bytes, size_t size) {
    auto* sink = static_cast<Sink*>(cookie);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(sink->fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (sink->error == 0) sink->error = n < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

int OutputFile::SinkClose(void* cookie) {
    auto* sink = static_cast<Sink*>(cookie);
    const int fd = sink->fd;
    sink->fd = -1;
    return fd >= 0 ? ::close(fd) : 0;
}

std::optional<OutputFile> OutputFile::create(const fs::path& target, std::string& error) {
    Target examined;
    error = Examine(target, examined);
    if (!error.empty()) return std::nullopt;
    std::string hidden = ".";
    hidden += examined.path.filename().string();
    hidden += ".XXXXXX";
    std::string pattern = (FolderOf(examined.path) / hidden).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkostemp makes the file 0600: nothing of it can be read by others
    // before it is complete.
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        error = Reason("cannot write " + target.string());
        return std::nullopt;
    }
    auto sink = std::make_unique<Sink>();
    sink->fd = fd;
    std::FILE* stream =
        ::fopencookie(sink.get(), "wb", cookie_io_functions_t{nullptr, SinkWrite, nullptr, SinkClose});
    if (!stream) {
        error = Reason("cannot write " + target.string());
        ::close(fd);
        ::unlink(name.data());
        return std::nullopt;
    }
    return OutputFile(target, std::string(name.data()), std::move(sink), stream);
}

OutputFile::OutputFile(fs::path target, std::string temporary, std::unique_ptr<Sink> sink, std::FILE* stream)
    : target_(std::move(target)), temporary_(std::move(temporary)), sink_(std::move(sink)), stream_(stream),
      newMode_(DefaultNewFileMode()) {}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : target_(std::move(other.target_)), temporary_(std::move(other.temporary_)),
      sink_(std::move(other.sink_)), stream_(other.stream_), newMode_(other.newMode_) {
    other.stream_ = nullptr;
    other.temporary_.clear();
}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
    if (this != &other) {
        discard();
        target_ = std::move(other.target_);
        temporary_ = std::move(other.temporary_);
        sink_ = std::move(other.sink_);
        stream_ = other.stream_;
        newMode_ = other.newMode_;
        other.stream_ = nullptr;
        other.temporary_.clear();
    }
    return *this;
}

OutputFile::~OutputFile() { discard(); }

void OutputFile::discard() {
    if (stream_) std::fclose(stream_);
    stream_ = nullptr;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

void OutputFile::write(std::string_view bytes) {
    if (stream_ && !bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), stream_);
}

std::string OutputFile::failure(int error) const {
    return "cannot write " + target_.string() + ": " + std::strerror(error);
}

std::string OutputFile::writeError() const {
    return sink_ && sink_->error ? failure(sink_->error) : std::string();
}

bool OutputFile::commit(std::string& error) {
    if (!stream_) {
        error = "cannot write " + target_.string();
        return false;
    }
    // What is still buffered goes out first: a write that failed is the
    // reason told, whatever happened to the target meanwhile.
    if (std::fflush(stream_) != 0 || std::ferror(stream_)) {
        error = failure(sink_->error ? sink_->error : EIO);
        discard();
        return false;
    }
    // The target is looked at again: it may have changed during the run.
    Target examined;
    error = Examine(target_, examined);
    if (!error.empty()) {
        discard();
        return false;
    }
    const int fd = sink_->fd;
    struct stat own {};
    const mode_t mode = examined.exists ? (examined.st.st_mode & 07777) : newMode_;
    bool ok = ::fchmod(fd, mode) == 0 && ::fstat(fd, &own) == 0;
    // A replaced file keeps its owner; when that cannot be had (another
    // user's file) the write fails rather than take the file over.
    if (ok && examined.exists && (own.st_uid != examined.st.st_uid || own.st_gid != examined.st.st_gid))
        ok = ::fchown(fd, examined.st.st_uid, examined.st.st_gid) == 0;
    ok = ok && ::fsync(fd) == 0;
    int why = ok ? 0 : errno;
    const bool closed = std::fclose(stream_) == 0;
    if (ok && !closed) why = errno;
    stream_ = nullptr;
    ok = ok && closed;
    if (ok && ::rename(temporary_.c_str(), examined.path.c_str()) != 0) {
        ok = false;
        why = errno;
    }
    if (!ok) {
        error = failure(why);
        discard();
        return false;
    }
    temporary_.clear();
    SyncFolder(FolderOf(examined.path));
    return true;
}

}  // namespace platform
