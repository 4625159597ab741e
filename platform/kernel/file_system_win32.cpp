// The file layer on Windows: handles of CreateFileW, LockFileEx, and a new
// file put in its target's place with MoveFileExW. Files have no modes
// there: a file made in the user's own folder (%APPDATA%) takes the folder's
// permissions, which are the user's.
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/kernel/file_system.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// The system's error as the C library's number, so that it reads as the
// same words on every system ("No space left on device").
std::error_code ErrorOf(DWORD error) {
    int code = EIO;
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
        code = ENOENT;
        break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        code = EACCES;
        break;
    case ERROR_WRITE_PROTECT:
        code = EROFS;
        break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        code = ENOSPC;
        break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        code = EEXIST;
        break;
    case ERROR_FILENAME_EXCED_RANGE:
        code = ENAMETOOLONG;
        break;
    case ERROR_FILE_TOO_LARGE:
        code = EFBIG;
        break;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        code = ENOMEM;
        break;
    default:
        break;
    }
    return std::error_code(code, std::generic_category());
}

std::string Reason(const std::string& what, DWORD error = GetLastError()) {
    return what + ": " + ErrorOf(error).message();
}

// A handle closed with the object.
class OwnedHandle {
public:
    explicit OwnedHandle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
    OwnedHandle(OwnedHandle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
    OwnedHandle& operator=(OwnedHandle&& other) noexcept {
        if (this != &other) {
            close();
            handle_ = std::exchange(other.handle_, INVALID_HANDLE_VALUE);
        }
        return *this;
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    ~OwnedHandle() { close(); }

    HANDLE get() const { return handle_; }
    explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE; }
    bool close() {
        if (handle_ == INVALID_HANDLE_VALUE) return true;
        const bool closed = CloseHandle(handle_) != 0;
        handle_ = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE handle_;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

fs::path FolderOf(const fs::path& path) {
    fs::path folder = path.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

bool IsDirectory(const fs::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// ".NAME.XXXXXX" in the folder, six letters and digits that no other name
// of this process and hardly another process's took.
fs::path TemporaryName(const fs::path& folder, const fs::path& target) {
    static std::atomic<uint64_t> counter{0};
    uint64_t x =
        GetTickCount64() ^ (uint64_t{GetCurrentProcessId()} << 32) ^ (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
    // One round of splitmix64 spreads the bits.
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::wstring name = L".";
    name += target.filename().wstring();
    name += L".";
    for (int i = 0; i < 6; ++i, x /= 62) name += static_cast<wchar_t>(kLetters[x % 62]);
    return folder / name;
}

// Makes a new file of that name pattern beside the target: CREATE_NEW, so
// that it is never someone else's file.
OwnedHandle CreateBeside(const fs::path& target, DWORD flags, fs::path& name, DWORD& error) {
    const fs::path folder = FolderOf(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = TemporaryName(folder, target);
        OwnedHandle file(
            CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL | flags, nullptr));
        if (file) return file;
        error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
    }
    return OwnedHandle();
}

struct Target {
    fs::path path;  // the file to replace: the target, or the file its link names
    bool exists = false;
    DWORD attributes = 0;
};

// Finds the file to replace and checks that it may be; the reason when not.
std::string Examine(const fs::path& target, Target& out) {
    const std::string name = target.string();
    const auto behind = FileBehindLink(target);
    if (!behind) return name + " is a link to nothing";
    out.path = *behind;
    // Opening for writing changes nothing; it asks whether this user may
    // write the file at all, and what kind of file it is.
    OwnedHandle probe(CreateFileW(out.path.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (probe) {
        out.exists = true;
        BY_HANDLE_FILE_INFORMATION info{};
        if (GetFileType(probe.get()) != FILE_TYPE_DISK || !GetFileInformationByHandle(probe.get(), &info) ||
            (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            return name + " is not a regular file";
        out.attributes = info.dwFileAttributes;
    } else {
        const DWORD error = GetLastError();
        if (IsDirectory(out.path)) return name + " is not a regular file";
        if (error == ERROR_PATH_NOT_FOUND) return "the folder of " + name + " does not exist";
        if (error != ERROR_FILE_NOT_FOUND) return Reason("cannot write " + name, error);
    }
    if (!IsDirectory(FolderOf(out.path))) return "the folder of " + name + " does not exist";
    return {};
}

}  // namespace

// --- reading ------------------------------------------------------------------

FileText ReadWholeFile(const fs::path& path, size_t limit) {
    FileText result;
    // Shared for writing and deleting too, so that a reader never keeps a
    // writer from putting a new file in this one's place.
    OwnedHandle file(CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file) {
        const DWORD error = GetLastError();
        result.status = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FileText::Status::Missing
                                                                                       : FileText::Status::Unreadable;
        return result;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(file.get()) != FILE_TYPE_DISK ||
        (GetFileInformationByHandle(file.get(), &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))) {
        result.status = FileText::Status::NotAFile;
        return result;
    }
    result.status = FileText::Status::Unreadable;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) return result;
    return ReadOpenFile(static_cast<unsigned long long>(size.QuadPart), limit, [&](char* into, size_t most) {
        DWORD n = 0;
        if (!ReadFile(file.get(), into, static_cast<DWORD>(std::min<size_t>(most, 1 << 30)), &n, nullptr)) return -1LL;
        return static_cast<long long>(n);
    });
}

// --- folders ------------------------------------------------------------------

bool MakeFolder(const fs::path& folder) {
    if (folder.empty() || IsDirectory(folder)) return true;
    const fs::path parent = folder.parent_path();
    if (!parent.empty() && parent != folder && !MakeFolder(parent)) return false;
    if (CreateDirectoryW(folder.c_str(), nullptr)) return true;
    return GetLastError() == ERROR_ALREADY_EXISTS && IsDirectory(folder);
}

fs::path ProgramFolder() {
    std::vector<wchar_t> name(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (n == 0) return {};
        if (n < name.size()) return fs::path(std::wstring(name.data(), n)).parent_path();
        name.resize(name.size() * 2);
    }
}

fs::path SettingsFolder() {
    // %APPDATA%, the user's roaming application data, which the system sets
    // for every program of a session; asked of the shell only when unset.
    if (const wchar_t* appData = _wgetenv(L"APPDATA"); appData && *appData) return fs::path(appData) / "Velkaris";
    PWSTR known = nullptr;
    fs::path folder;
    if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &known) == S_OK && known)
        folder = fs::path(known) / "Velkaris";
    CoTaskMemFree(known);
    return folder.empty() ? fs::current_path() / "Velkaris" : folder;
}

std::optional<fs::path> FileBehindLink(const fs::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return path;
    // Opened through the link: the system follows it to its end.
    OwnedHandle file(
        CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file) return std::nullopt;
    std::vector<wchar_t> name(MAX_PATH);
    DWORD n = GetFinalPathNameByHandleW(file.get(), name.data(), static_cast<DWORD>(name.size()), FILE_NAME_NORMALIZED);
    if (n >= name.size()) {
        name.resize(n + 1);
        n = GetFinalPathNameByHandleW(file.get(), name.data(), static_cast<DWORD>(name.size()), FILE_NAME_NORMALIZED);
    }
    if (n == 0 || n >= name.size()) return std::nullopt;
    std::wstring final(name.data(), n);
    // The name comes in the form for long paths: \\?\C:\... or \\?\UNC\server\...
    if (final.rfind(LR"(\\?\UNC\)", 0) == 0) final = LR"(\\)" + final.substr(8);
    else if (final.rfind(LR"(\\?\)", 0) == 0) final = final.substr(4);
    return fs::path(final);
}

// --- replacing a file -----------------------------------------------------------

std::string CheckOutputTarget(const fs::path& target) {
    Target examined;
    std::string why = Examine(target, examined);
    if (!why.empty()) return why;
    // Whether this user may make files in the folder: a new file there that
    // is gone again as it is closed.
    fs::path probe;
    DWORD error = 0;
    if (!CreateBeside(examined.path, FILE_FLAG_DELETE_ON_CLOSE, probe, error))
        return Reason("cannot write " + target.string(), error);
    return {};
}

struct NewFile::Impl {
    OwnedHandle file;
    fs::path name;  // removed with the object unless it took the target's place

    ~Impl() {
        file.close();
        if (!name.empty()) DeleteFileW(name.c_str());
    }
};

std::optional<NewFile> NewFile::create(const fs::path& target, std::string& error) {
    auto impl = std::make_unique<Impl>();
    DWORD why = 0;
    impl->file = CreateBeside(target, 0, impl->name, why);
    if (!impl->file) {
        impl->name.clear();
        error = Reason("cannot write " + target.string(), why);
        return std::nullopt;
    }
    return NewFile(std::move(impl));
}

NewFile::NewFile(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
NewFile::NewFile(NewFile&& other) noexcept = default;
NewFile& NewFile::operator=(NewFile&& other) noexcept = default;
NewFile::~NewFile() = default;

bool NewFile::write(std::string_view bytes, std::error_code& failure) {
    size_t done = 0;
    while (done < bytes.size()) {
        const DWORD wanted = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 30));
        DWORD n = 0;
        if (!WriteFile(impl_->file.get(), bytes.data() + done, wanted, &n, nullptr) || n == 0) {
            failure = n == 0 && GetLastError() == ERROR_SUCCESS ? ErrorOf(ERROR_DISK_FULL) : ErrorOf(GetLastError());
            return false;
        }
        done += n;
    }
    return true;
}

bool NewFile::replace(const fs::path& target, std::optional<unsigned> newMode, std::string& error) {
    (void)newMode;  // no modes here
    Target examined;
    error = Examine(target, examined);
    if (!error.empty()) return false;
    DWORD why = ERROR_SUCCESS;
    if (!FlushFileBuffers(impl_->file.get())) why = GetLastError();
    if (!impl_->file.close() && why == ERROR_SUCCESS) why = GetLastError();
    // A replaced file keeps what it showed of itself (hidden, a system
    // file, left out of the index), given to the new file before it moves.
    constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    if (why == ERROR_SUCCESS && examined.exists && (examined.attributes & kKept))
        SetFileAttributesW(impl_->name.c_str(), examined.attributes & kKept);
    if (why == ERROR_SUCCESS) {
        // A reader that does not share deleting (or a virus scanner looking
        // at the new file) holds the move up for a moment: tried a few times.
        for (int attempt = 0;; ++attempt) {
            if (MoveFileExW(impl_->name.c_str(), examined.path.c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
                why = ERROR_SUCCESS;
                break;
            }
            why = GetLastError();
            const bool busy =
                why == ERROR_SHARING_VIOLATION || why == ERROR_LOCK_VIOLATION || why == ERROR_ACCESS_DENIED;
            if (!busy || attempt == 4) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
    }
    if (why != ERROR_SUCCESS) {
        error = Reason("cannot write " + target.string(), why);
        return false;
    }
    impl_->name.clear();
    return true;
}

void RemoveLeftovers(const fs::path& path) {
    const fs::path folder = FolderOf(path);
    const std::string name = path.filename().string();
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path& entry = it->path();
        if (!IsTemporaryNameOf(entry.filename().string(), name)) continue;
        const DWORD attributes = GetFileAttributesW(entry.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES &&
            !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
            DeleteFileW(entry.c_str());
    }
}

// --- locking --------------------------------------------------------------------

FileLock::Handle FileLock::open(const fs::path& lockFile) {
    HANDLE file = CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_HIDDEN, nullptr);
    return file == INVALID_HANDLE_VALUE ? kNone : reinterpret_cast<Handle>(file);
}

FileLock::Try FileLock::tryLock(Handle file) {
    OVERLAPPED at{};
    if (LockFileEx(reinterpret_cast<HANDLE>(file), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
        return Try::Locked;
    return GetLastError() == ERROR_LOCK_VIOLATION ? Try::Busy : Try::Failed;
}

void FileLock::close(Handle file) {
    // Unlocked first: the system lets a lock go at some time after its
    // handle is closed, not at once.
    OVERLAPPED at{};
    UnlockFileEx(reinterpret_cast<HANDLE>(file), 0, 1, 0, &at);
    CloseHandle(reinterpret_cast<HANDLE>(file));
}

}  // namespace platform
