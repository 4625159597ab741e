// The lock that a running instance holds in the platform's folder: a saver
// started meanwhile sees it and learns that a previous instance runs.
#pragma once

#include <filesystem>
#include <optional>

class InstanceLock {
public:
    // Takes the lock without waiting; nothing when another process holds it.
    static std::optional<InstanceLock> Acquire(const std::filesystem::path& folder);
    ~InstanceLock();
    InstanceLock(InstanceLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    InstanceLock& operator=(InstanceLock&&) = delete;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    static constexpr const char* kFileName = ".velkaris-saver.lock";

private:
    explicit InstanceLock(int fd) : fd_(fd) {}
    int fd_;
};
