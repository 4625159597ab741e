#include "app/instance_lock.h"

std::optional<InstanceLock> InstanceLock::Acquire(const std::filesystem::path& folder) {
    platform::MakeFolder(folder);
    platform::FileLock::Failure why{};
    auto lock = platform::FileLock::acquire(folder / kFileName, std::chrono::milliseconds(0), &why);
    if (lock) return InstanceLock(std::move(lock));
    // Without a folder to lock in, no other instance can be seen either.
    if (why == platform::FileLock::Failure::NoFile) return InstanceLock(std::nullopt);
    return std::nullopt;
}
