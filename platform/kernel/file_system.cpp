// The parts of the file layer that are the same on every system.
#include "platform/kernel/file_system.h"

#include <algorithm>
#include <cctype>
#include <thread>

namespace platform {

// An empty result means the file was read and there is nothing to report.
std::string WhyNotRead(const FileText& file, const std::filesystem::path& path) {
    const std::string name = path.string();
    switch (file.status) {
    case FileText::Status::Read:
        return {};
    case FileText::Status::Missing:
        return name + " does not exist";
    case FileText::Status::NotAFile:
        return name + " is not a regular file";
    case FileText::Status::TooLarge:
        return name + " is too large";
    case FileText::Status::Unreadable:
        break;
    }
    return "cannot read " + name;
}

// The given size is only a first guess: reading goes on until `read` returns 0, so a file that
// shrank or grew in the meantime comes out at its real length. A negative count from `read` drops
// the text gathered so far.
FileText ReadOpenFile(unsigned long long size, size_t limit, const ReadSome& read) {
    FileText result;
    if (size > limit) {
        result.status = FileText::Status::TooLarge;
        return result;
    }
    // Set ahead of the loop, so that returning early on a read error already reports it.
    result.status = FileText::Status::Unreadable;
    result.text.resize(static_cast<size_t>(size));
    size_t used = 0;
    for (;;) {
        if (used == result.text.size()) {
            // The file may have grown since; read on up to the limit.
            if (used >= limit) {
                // The text is exactly at the limit, and one more byte tells the end from an
                // excess. With a limit of 100, a file of 100 bytes is accepted and a 101st byte
                // makes it too large.
                char probe;
                const long long n = read(&probe, 1);
                if (n == 0) break;
                result.text.clear();
                if (n > 0) result.status = FileText::Status::TooLarge;
                return result;
            }
            // Here `used` is below the limit, so the buffer does grow; a read into no space could
            // pass for the end of the file.
            result.text.resize(std::min(limit, used + 65536));
        }
        const long long n = read(result.text.data() + used, result.text.size() - used);
        if (n < 0) {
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

// For the name a.ini, .a.ini.Ab3xY9 matches: 1 + 5 + 7 = 13 characters. The length is compared
// first, which keeps the later indexing in range.
bool IsTemporaryNameOf(std::string_view candidate, std::string_view name) {
    constexpr size_t kSuffix = 7;  // ".XXXXXX"
    if (candidate.size() != 1 + name.size() + kSuffix || candidate.front() != '.' ||
        candidate.substr(1, name.size()) != name || candidate[1 + name.size()] != '.')
        return false;
    for (char c : candidate.substr(candidate.size() - 6))
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

std::optional<FileLock> FileLock::acquire(const std::filesystem::path& lockFile, std::chrono::milliseconds timeout,
                                          Failure* why) {
    // The lock object owns the file from here on, so giving up below also closes it.
    FileLock lock(open(lockFile));
    if (lock.file_ == kNone) {
        if (why) *why = Failure::NoFile;
        return std::nullopt;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    auto pause = std::chrono::microseconds(100);
    for (;;) {
        const Try tried = tryLock(lock.file_);
        // The first try comes before any look at the deadline, so a timeout of zero still gets one
        // attempt.
        if (tried == Try::Locked) return lock;
        const auto now = std::chrono::steady_clock::now();
        if (tried == Try::Failed || now >= deadline) {
            if (why) *why = Failure::Busy;
            return std::nullopt;
        }
        // Pauses double from 100 to at most 2000 microseconds, and the last is cut to the time
        // left.
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::microseconds(2000));
    }
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        if (file_ != kNone) close(file_);
        // The source is left without a file, so its destructor does not close the one taken over.
        file_ = std::exchange(other.file_, kNone);
    }
    return *this;
}

FileLock::~FileLock() {
    if (file_ != kNone) close(file_);
}

}  // namespace platform
