// The private-profile files: INI files in the platform's own folder, read
// and changed by name, section and key. The private-profile functions of
// platform/profile.h are thin calls into this class.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {

class ProfileStore {
public:
    ProfileStore();
    // The file layer's SettingsFolder() unless set.
    const std::filesystem::path& folder() const { return folder_; }
    void setFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
    // How long a write waits for another writer to finish. The saver writes
    // from inside a timer tick, so the wait stays well under one tick of the
    // default 50 ms: a stuck writer elsewhere fails the write, it never
    // stops the animation.
    static constexpr std::chrono::milliseconds kLockTimeout{20};
    // The wait when a person is waiting instead: the dialogs write when OK
    // is pressed, and a short write elsewhere should not fail theirs.
    static constexpr std::chrono::milliseconds kDialogLockTimeout{2000};
    void setLockTimeout(std::chrono::milliseconds timeout) { lockTimeout_ = timeout; }

    // Files larger than this are neither read nor rewritten.
    static constexpr size_t kMaxFileSize = size_t{64} << 20;

    // The file a profile name stands for: a plain file name in the folder.
    // Names with a folder part, "..", or a leading '.' (the store's own lock
    // and temporary files) are refused.
    std::optional<std::filesystem::path> fileFor(LPCSTR fileName) const;

    // The value of the key as a 16-bit integer, or the default when the
    // file, section or key is absent or the value is empty.
    SHORT getInt(LPCSTR section, LPCSTR key, SHORT defaultValue, LPCSTR fileName) const;

    // Copies the value of the key, or the default when absent, truncated to
    // size - 1 bytes and NUL-terminated; returns the bytes copied. A null
    // section lists the section names, a null key the key names of the
    // section, each NUL-terminated, the list closed by one more NUL (when
    // the list does not fit it is cut and size - 2 is returned).
    SHORT getString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, SHORT size, LPCSTR fileName) const;

    // Sets the key to the value (adding key, section, file and folder as
    // needed); a null value removes the key, a null key the whole section.
    // The rest of the file is kept byte for byte. The change is made under
    // the folder's lock file and lands atomically; false when it could not
    // be made (bad names, a line break in a value, an unreadable file, a
    // file or folder the user may not write, a full disk, the lock held by
    // another writer for longer than the lock timeout), the old file then
    // left as it was.
    bool write(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);

    // A value that stands for one key of one file for this run only: reads
    // give it as if the file held it, and a write of that key changes only
    // the value held here, never the file.
    void setOverride(std::string fileName, std::string section, std::string key, std::string value);
    // The file's own values again, for every key.
    void clearOverrides() { overrides_.clear(); }

private:
    struct Override {
        std::string fileName;
        std::string section;
        std::string key;
        std::optional<std::string> value;  // nothing once a write removed the key
    };
    // The override of that key, if one is held (past the end: none).
    size_t overrideOf(LPCSTR section, LPCSTR key, LPCSTR fileName) const;

    std::filesystem::path folder_;
    std::vector<Override> overrides_;
    std::chrono::milliseconds lockTimeout_ = kLockTimeout;
};

}  // namespace platform
