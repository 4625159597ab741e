// The parts of the file layer that are the same on every system.
#include "platform/kernel/file_system.h"

#include <algorithm>
#include <cctype>
#include <thread>

namespace platform {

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

bool IsTemporaryNameOf(std::string_view candidate, std::string_view name) {
    constexpr size_t kSuffix = 7;  // ".XXXXXX"
    if (candidate.size() != 1 + name.size() + kSuffix || candidate.front() != '.' ||
        candidate.substr(1, name.size()) != name || candidate[1 + name.size()] != '.')
        return false;
    for (char c : candidate.substr(candidate.size() - 6))
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

std::optional<FileLock> FileLock::acquire(const std::filesystem::path& lockFile,
                                          std::chrono::milliseconds timeout, Failure* why) {
    FileLock lock(open(lockFile));
    if (lock.file_ == kNone) {
        if (why) *why = Failure::NoFile;
        return std::nullopt;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    auto pause = std::chrono::microseconds(100);
    for (;;) {
        const Try tried = tryLock(lock.file_);
        if (tried == Try::Locked) return lock;
        const auto now = std::chrono::steady_clock::now();
        if (tried == Try::Failed || now >= deadline) {
            if (why) *why = Failure::Busy;
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::microseconds(2000));
    }
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        if (file_ != kNone) close(file_);
        file_ = std::exchange(other.file_, kNone);
    }
    return *this;
}

FileLock::~FileLock() {
    if (file_ != kNone) close(file_);
}

}  // namespace platform
