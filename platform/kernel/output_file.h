// Writing a file so that nothing is lost when the write fails: the bytes go
// to a new file beside the target, and only a complete, flushed file is
// renamed over it. A full disk, a killed process or a bad target leaves the
// old file as it was and no empty or cut file in its place.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/kernel/file_system.h"

namespace platform {

class OutputFile {
public:
    // Checks the target and opens the new file beside it (owner-only while it
    // is written); nothing, with the reason in `error`, when it cannot be had.
    static std::optional<OutputFile> create(const std::filesystem::path& target, std::string& error);

    // Buffered writes; a failure shows at commit, and the writes after the
    // first that failed go nowhere.
    void write(std::string_view bytes);
    // "cannot write NAME: REASON" for the first write that failed (a full
    // disk, a file-size limit), empty while none has.
    std::string writeError() const;

    // The permission bits of a file that did not exist before (0666 less the
    // umask unless set); a replaced file keeps its own bits and owner.
    void setNewFileMode(unsigned mode) { newMode_ = mode; }

    // Flushes the new file to the disk and renames it over the target; false,
    // with one line in `error`, when any of it failed (the target is then as
    // it was). The new file is gone either way.
    bool commit(std::string& error);

private:
    OutputFile(std::filesystem::path target, NewFile file);
    bool flush();
    std::string failure(const std::error_code& error) const;

    std::filesystem::path target_;
    std::optional<NewFile> file_;
    std::string buffer_;
    std::error_code failed_;  // of the first write that failed
    std::optional<unsigned> newMode_;
};

}  // namespace platform
