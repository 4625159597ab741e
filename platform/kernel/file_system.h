// The file operations of the system beneath the platform's own files: a
// whole file read in one go, a new file written beside its target and put
// in its place, an exclusive lock, folders. One implementation for each
// system (file_system_posix.cpp, file_system_win32.cpp); everything above
// them (the settings store, the output files) is the same on both.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace platform {

// --- reading --------------------------------------------------------------

struct FileText {
    enum class Status { Read, Missing, Unreadable, NotAFile, TooLarge };
    Status status = Status::Missing;
    std::string text;
};

// The whole file, read through one open file, so a file renamed over it
// meanwhile is never seen half. Only a regular file of at most `limit`
// bytes is read: a FIFO, a device or a folder named by mistake never blocks
// or floods the caller.
FileText ReadWholeFile(const std::filesystem::path& path, size_t limit);

// One line for the user on why the file was not read ("... is not a
// regular file"), empty when it was.
std::string WhyNotRead(const FileText& file, const std::filesystem::path& path);

// For the systems' ReadWholeFile: the bytes of an open regular file that
// the system said is `size` bytes long, read with `read` (which gives the
// bytes it read, 0 at the end, -1 when it failed), and up to `limit`: a
// file that grew past it meanwhile is too large all the same.
using ReadSome = std::function<long long(char* into, size_t most)>;
FileText ReadOpenFile(unsigned long long size, size_t limit, const ReadSome& read);

// --- folders --------------------------------------------------------------

// Makes the folder and any missing parents, each new one the user's alone
// (0700 whatever the umask, where the system has modes): the platform's
// folders hold settings and passwords.
bool MakeFolder(const std::filesystem::path& folder);

// The folder of the running program's own file (not of a link to it).
std::filesystem::path ProgramFolder();

// The user's own folder of the platform's settings: $XDG_CONFIG_HOME/velkaris,
// else ~/.config/velkaris; on Windows %APPDATA%\Velkaris.
std::filesystem::path SettingsFolder();

// The file that `path` stands for: the file a link names, followed to its
// end, or `path` itself. Nothing when it is a link to nothing.
std::optional<std::filesystem::path> FileBehindLink(const std::filesystem::path& path);

// --- replacing a file -------------------------------------------------------

// Why a file cannot be written there, in the user's terms, or empty when it
// can: the target must be absent or a regular file the user may write, in
// a folder that exists and that the user may write. A link is followed to
// the file it names.
std::string CheckOutputTarget(const std::filesystem::path& target);

// Whether `candidate` is a name that NewFile gives a new file of `name`:
// ".NAME.XXXXXX", six letters or digits in place of the X's.
bool IsTemporaryNameOf(std::string_view candidate, std::string_view name);

// A new file beside a target, named as IsTemporaryNameOf tells and the
// user's alone while it is written; it takes the target's place only once
// complete, and is removed if it never does.
class NewFile {
public:
    // Made in the folder of `target`; nothing, with one line for the user in
    // `error`, when it cannot be.
    static std::optional<NewFile> create(const std::filesystem::path& target, std::string& error);
    NewFile(NewFile&& other) noexcept;
    NewFile& operator=(NewFile&& other) noexcept;
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    ~NewFile();

    // Writes all the bytes; false when some did not go, with the system's
    // reason in `failure`.
    bool write(std::string_view bytes, std::error_code& failure);

    // Flushes the file to the disk and renames it over `target` (checked
    // again first: it may have changed meanwhile). A replaced file keeps its
    // permissions and owner where the system has them; a new one gets
    // `newMode` (or 0666 less the umask when not given) where modes exist.
    // False, with one line for the user in `error`, when any of it failed:
    // the target is then as it was and the new file is gone.
    bool replace(const std::filesystem::path& target, std::optional<unsigned> newMode, std::string& error);

    struct Impl;

private:
    explicit NewFile(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Removes the new files of `path` that a writer killed halfway left in its
// folder (ours only: regular files, of this user where files have owners).
// Called under the lock, when no writer of ours can be using one.
void RemoveLeftovers(const std::filesystem::path& path);

// --- locking ----------------------------------------------------------------

// An exclusive lock on a lock file (made if missing), released with the
// object; it excludes other processes and other locks of this process.
class FileLock {
public:
    enum class Failure { Busy, NoFile };
    // Waits at most `timeout` for the lock (zero: only tries); nothing when
    // it cannot be had, with why in `why`: another holds it, or the lock file
    // cannot be opened at all.
    static std::optional<FileLock> acquire(const std::filesystem::path& lockFile, std::chrono::milliseconds timeout,
                                           Failure* why = nullptr);
    FileLock(FileLock&& other) noexcept : file_(std::exchange(other.file_, kNone)) {}
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

private:
    // The open lock file: a descriptor or a handle of the system.
    using Handle = std::intptr_t;
    static constexpr Handle kNone = -1;
    explicit FileLock(Handle file) : file_(file) {}

    // The system's part: the lock file opened (kNone when it cannot be), one
    // try at the lock, and closing the file, which lets the lock go.
    enum class Try { Locked, Busy, Failed };
    static Handle open(const std::filesystem::path& lockFile);
    static Try tryLock(Handle file);
    static void close(Handle file);

    Handle file_ = kNone;
};

}  // namespace platform
