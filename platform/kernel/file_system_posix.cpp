// The file layer on POSIX systems: descriptors, flock, mkostemp, rename.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/kernel/file_system.h"
#include "platform/kernel/unique_fd.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// The default argument is evaluated at each call, so errno has to be still untouched when this is
// called; replace, which closes the file in between, passes a saved value instead.
std::string Reason(const std::string& what, int error = errno) { return what + ": " + std::strerror(error); }

// A bare "out.txt" has no parent and gives ".", while "a/out.txt" gives "a".
fs::path FolderOf(const fs::path& path) {
    fs::path folder = path.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

bool IsDirectory(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Makes a rename in the folder durable; a failure here loses nothing the
// rename has not already done, so it is not reported.
void SyncFolder(const fs::path& folder) {
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd) ::fsync(fd.get());
}

struct Target {
    fs::path path;  // the file to replace: the target, or the file its link names
    bool exists = false;
    // Filled only while exists is true; replace takes the mode and owner to keep from it.
    struct stat st {};
};

// Finds the file to replace and checks that it may be; the reason when not.
std::string Examine(const fs::path& target, Target& out) {
    const std::string name = target.string();
    const auto behind = FileBehindLink(target);
    if (!behind) return name + " is a link to nothing";
    // Set to the resolved file, so that a rename over it leaves the link itself standing.
    out.path = *behind;
    if (::stat(out.path.c_str(), &out.st) == 0) {
        out.exists = true;
        // The type is checked before the probe below, so a FIFO or device is never opened for
        // writing.
        if (!S_ISREG(out.st.st_mode)) return name + " is not a regular file";
        // Opening for writing changes nothing; it asks the file system
        // whether this user may write the file at all.
        UniqueFd probe(::open(out.path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!probe) return Reason("cannot write " + name);
    } else if (errno != ENOENT) {
        // A missing target is allowed and goes on to the folder check, which tells whether the
        // folder is missing too. Other errors, such as a parent that may not be searched, end
        // here.
        return Reason("cannot write " + name);
    }
    const fs::path folder = FolderOf(out.path);
    struct stat dir {};
    if (::stat(folder.c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode)) return "the folder of " + name + " does not exist";
    // Making and renaming entries takes both write and search permission on the folder. AT_EACCESS
    // asks for the effective user, the one open goes by, not the real one.
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return Reason("cannot write " + name);
    return {};
}

mode_t DefaultNewFileMode() {
    // The umask can only be read by setting it, so it is put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With a umask of 022 this gives 0644.
    return 0666 & ~mask;
}

}  // namespace

// --- reading ------------------------------------------------------------------

FileText ReadWholeFile(const fs::path& path, size_t limit) {
    FileText result;
    // Non-blocking, so that opening a FIFO without a writer returns at once.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd) {
        result.status = errno == ENOENT ? FileText::Status::Missing : FileText::Status::Unreadable;
        return result;
    }
    result.status = FileText::Status::Unreadable;
    // Asked of the descriptor rather than the path, so type and size belong to the very file that
    // is read, even if another is renamed over it.
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return result;
    if (!S_ISREG(st.st_mode)) {
        result.status = FileText::Status::NotAFile;
        return result;
    }
    // An interrupted read is tried again; other failures reach ReadOpenFile as -1 and the end of
    // the file as 0.
    return ReadOpenFile(static_cast<unsigned long long>(st.st_size), limit, [&](char* into, size_t most) {
        for (;;) {
            const ssize_t n = ::read(fd.get(), into, most);
            if (n >= 0 || errno != EINTR) return static_cast<long long>(n);
        }
    });
}

// --- folders ------------------------------------------------------------------

bool MakeFolder(const fs::path& folder) {
    // The empty path ends the recursion for relative folders: "a/b" asks for "a", which asks for
    // "".
    if (folder.empty() || IsDirectory(folder)) return true;
    fs::path parent = folder.parent_path();
    // The root is its own parent, so without the comparison the recursion would not end there.
    if (parent != folder && !MakeFolder(parent)) return false;
    if (::mkdir(folder.c_str(), 0700) == 0) {
        // The umask may have taken bits away; the owner keeps all three.
        ::chmod(folder.c_str(), 0700);
        return true;
    }
    // Another process may have made the folder since the check above, which counts as success; a
    // plain file of that name does not.
    return errno == EEXIST && IsDirectory(folder);
}

fs::path ProgramFolder() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : program.parent_path();
}

fs::path SettingsFolder() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return fs::path(xdg) / "velkaris";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".config" / "velkaris";
    return fs::current_path() / ".velkaris";
}

std::optional<fs::path> FileBehindLink(const fs::path& path) {
    struct stat link {};
    // lstat looks at the link itself. A path that does not exist comes back unchanged too, which
    // lets Examine accept a target still to be made.
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
    std::error_code error;
    // canonical needs the whole path to exist, so a dangling link or a loop of links gives
    // nothing.
    fs::path behind = fs::canonical(path, error);
    if (error) return std::nullopt;
    return behind;
}

// --- replacing a file -----------------------------------------------------------

std::string CheckOutputTarget(const fs::path& target) {
    // What was found is dropped: replace examines the target anew.
    Target examined;
    return Examine(target, examined);
}

struct NewFile::Impl {
    UniqueFd fd;
    std::string name;  // removed with the object unless it took the target's place

    ~Impl() {
        fd.close();
        if (!name.empty()) ::unlink(name.c_str());
    }
};

std::optional<NewFile> NewFile::create(const fs::path& target, std::string& error) {
    const fs::path folder = FolderOf(target);
    std::string hidden = ".";
    hidden += target.filename().string();
    hidden += ".XXXXXX";
    const std::string pattern = (folder / hidden).string();
    // mkostemp writes the chosen letters over the X's, so it needs a writable, null-terminated
    // copy, from which the final name is then read.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkostemp makes the file 0600: nothing of it can be read by others
    // before it is complete.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        error = Reason("cannot write " + target.string());
        return std::nullopt;
    }
    auto impl = std::make_unique<Impl>();
    impl->fd = UniqueFd(fd);
    impl->name = name.data();
    return NewFile(std::move(impl));
}

NewFile::NewFile(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here, where Impl is complete, as unique_ptr needs to delete it. A moved-from object
// holds no Impl: it removes nothing, and write or replace must not be called on it.
NewFile::NewFile(NewFile&& other) noexcept = default;
NewFile& NewFile::operator=(NewFile&& other) noexcept = default;
NewFile::~NewFile() = default;

bool NewFile::write(std::string_view bytes, std::error_code& failure) {
    size_t done = 0;
    while (done < bytes.size()) {
        // The system may take fewer bytes than asked: if 4 of 10 go, the next round offers the 6
        // from offset 4.
        const ssize_t n = ::write(impl_->fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno, so it is reported as a full disk.
            failure = std::error_code(n < 0 ? errno : ENOSPC, std::generic_category());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool NewFile::replace(const fs::path& target, std::optional<unsigned> newMode, std::string& error) {
    Target examined;
    error = Examine(target, examined);
    if (!error.empty()) return false;
    const int fd = impl_->fd.get();
    struct stat own {};
    // The mask drops the file type and keeps the mode bits: 0100644 becomes 0644.
    const mode_t mode = examined.exists ? (examined.st.st_mode & 07777)
                                        : (newMode ? static_cast<mode_t>(*newMode) : DefaultNewFileMode());
    bool ok = ::fchmod(fd, mode) == 0 && ::fstat(fd, &own) == 0;
    // A replaced file keeps its owner; when that cannot be had (another
    // user's file) the write fails rather than take the file over.
    if (ok && examined.exists && (own.st_uid != examined.st.st_uid || own.st_gid != examined.st.st_gid))
        ok = ::fchown(fd, examined.st.st_uid, examined.st.st_gid) == 0;
    // The contents must reach the disk before the rename, or a crash could leave the target's name
    // on an incomplete file.
    ok = ok && ::fsync(fd) == 0;
    // Saved now, since closing may overwrite errno. The file is closed even after a failure, and a
    // failed close counts as a failed write, because some systems report a late write error only
    // there.
    int why = ok ? 0 : errno;
    const bool closed = impl_->fd.close();
    if (ok && !closed) why = errno;
    ok = ok && closed;
    // The rename swaps the files in one step: others opening the target find the old file or the
    // new one, whole.
    if (ok && ::rename(impl_->name.c_str(), examined.path.c_str()) != 0) {
        ok = false;
        why = errno;
    }
    if (!ok) {
        error = Reason("cannot write " + target.string(), why);
        return false;
    }
    // The temporary name is no longer ours, so the destructor must not unlink it. On the failure
    // paths above it stays set, and the destructor removes the file.
    impl_->name.clear();
    SyncFolder(FolderOf(examined.path));
    return true;
}

void RemoveLeftovers(const fs::path& path) {
    const fs::path folder = FolderOf(path);
    const std::string name = path.filename().string();
    std::error_code error;
    // The error_code forms do not throw; a folder that cannot be read just ends the clean-up.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path& entry = it->path();
        if (!IsTemporaryNameOf(entry.filename().string(), name)) continue;
        struct stat st {};
        // lstat does not follow links, so a link with a matching name is left alone.
        if (::lstat(entry.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            ::unlink(entry.c_str());
    }
}

// --- locking --------------------------------------------------------------------

FileLock::Handle FileLock::open(const fs::path& lockFile) {
    // O_NOFOLLOW refuses a link in the lock file's place. O_CLOEXEC matters for the lock itself: a
    // started program that inherited the descriptor would keep holding it.
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    return fd < 0 ? kNone : fd;
}

FileLock::Try FileLock::tryLock(Handle file) {
    for (;;) {
        // flock ties the lock to this opening of the file, so a second acquire in the same process
        // finds it busy as well.
        if (::flock(static_cast<int>(file), LOCK_EX | LOCK_NB) == 0) return Try::Locked;
        if (errno == EINTR) continue;
        return errno == EWOULDBLOCK ? Try::Busy : Try::Failed;
    }
}

// Closing drops the lock but leaves the lock file: if it were removed, one process could lock the
// old file while another locks a new one.
void FileLock::close(Handle file) { ::close(static_cast<int>(file)); }

}  // namespace platform
