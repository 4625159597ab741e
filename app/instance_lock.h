// The lock that a running instance holds in the platform's folder: a saver
// started meanwhile sees it and learns that a previous instance runs.
#pragma once

#include <filesystem>
#include <optional>

#include "platform/api/embedding.h"

class InstanceLock {
public:
    // Takes the lock without waiting; nothing when another process holds it.
    static std::optional<InstanceLock> Acquire(const std::filesystem::path& folder);

    static constexpr const char* kFileName = ".velkaris-saver.lock";

private:
    explicit InstanceLock(std::optional<platform::FileLock> lock) : lock_(std::move(lock)) {}
    std::optional<platform::FileLock> lock_;  // none when there is no folder to lock in
};
