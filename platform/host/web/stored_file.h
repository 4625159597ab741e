// A file of the module's file system kept in the page's local storage: the
// stored bytes are the file's at start, and every change of the file is
// stored again. The file is read and written as any other (the settings
// file by the profile store, with its rules), only its bytes live on in
// the browser.
#pragma once

#include <cstdint>
#include <string>

namespace platform::web {

class StoredFile {
public:
    StoredFile(std::string path, std::string storageKey);

    // Writes the stored bytes into the file (its folder made, the user's
    // alone); false when the file could not be written. Nothing stored:
    // nothing to do.
    bool load();
    // Stores the file's bytes if it changed since it was loaded or last
    // stored; false when the page's storage refused them (full, or turned
    // off), to be tried again at the next change.
    bool store();

private:
    struct Seen {
        uint64_t inode = 0;
        int64_t size = -1;
        int64_t modified = 0;
        friend bool operator==(const Seen&, const Seen&) = default;
    };
    Seen look() const;

    std::string path_;
    std::string key_;
    Seen seen_;
};

}  // namespace platform::web
