// Helpers shared by the tests: temporary folders and picture files.
#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

// A fresh empty folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    // Removes everything in the folder; the folder stays.
    void clear();

private:
    std::filesystem::path path_;
};

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& text);

struct ProcessResult {
    int exitCode;
    std::string output;  // standard output and standard error
};

// Runs the built velkaris with these arguments (a shell's word list);
// `shell` goes before it in the same shell: commands ending in ';' (limits,
// umask) or a command that runs it.
ProcessResult RunVelkaris(const std::string& args, const std::string& shell = "");

}  // namespace testing_support
