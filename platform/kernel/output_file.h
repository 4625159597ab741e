// Writing a file so that nothing is lost when the write fails: the bytes go
// to a new file beside the target, and only a complete, flushed file is
// renamed over it. A full disk, a killed process or a bad target leaves the
// old file as it was and no empty or cut file in its place.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Why a file cannot be written there, in the user's terms, or empty when it
// can: the target must be absent or a regular file the user may write, in
// a folder that exists. A link is followed to the file it names.
std::string CheckOutputTarget(const std::filesystem::path& target);

// The new file's name beside the target: ".NAME.XXXXXX", six letters or
// digits in place of the X's.
bool IsTemporaryNameOf(std::string_view candidate, std::string_view name);

class OutputFile {
public:
    // Checks the target and opens the new file beside it (owner-only while it
    // is written); nothing, with the reason in `error`, when it cannot be had.
    static std::optional<OutputFile> create(const std::filesystem::path& target, std::string& error);

    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&& other) noexcept;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();  // removes the new file unless it was committed

    // Buffered writes; a failure shows at commit. Writes through stream()
    // (a library writing the file itself) count the same.
    void write(std::string_view bytes);
    std::FILE* stream() { return stream_; }
    // "cannot write NAME: REASON" for the first write that failed (a full
    // disk, a file-size limit), empty while none has.
    std::string writeError() const;

    // The permission bits of a file that did not exist before (0666 less the
    // umask unless set); a replaced file keeps its own bits and owner.
    void setNewFileMode(mode_t mode) { newMode_ = mode; }

    // Flushes the new file to the disk and renames it over the target; false,
    // with one line in `error`, when any of it failed (the target is then as
    // it was).
    bool commit(std::string& error);

private:
    // The new file under the stream (its descriptor, and the error of the
    // first write that failed) and the stream's calls into it.
    struct Sink;
    static ssize_t SinkWrite(void* sink, const char* bytes, size_t size);
    static int SinkClose(void* sink);
    OutputFile(std::filesystem::path target, std::string temporary, std::unique_ptr<Sink> sink,
               std::FILE* stream);
    void discard();
    std::string failure(int error) const;

    std::filesystem::path target_;
    std::string temporary_;
    std::unique_ptr<Sink> sink_;
    std::FILE* stream_ = nullptr;
    mode_t newMode_;
};

}  // namespace platform
