// Helpers shared by the tests: temporary folders and picture files, the
// names of the tests of a table.
#pragma once

#include <gtest/gtest.h>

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

// Runs a command of sh.
ProcessResult RunShell(const std::string& command);

// What goes before a command to run it as an ordinary user, to whom file
// modes apply: nobody when the tests run as root, else nothing.
std::string AsOrdinaryUser();
// Hands the folder and everything in it to that user.
void GiveToOrdinaryUser(const std::filesystem::path& folder);

// What goes before a command to run it with `folder` on a disk of its own
// that is full but for a few kilobytes (a small file system of the
// command's own, filled up); the command runs as the ordinary user when the
// tests run as root. Empty when this system cannot give a command one.
std::string OnFullDisk(const std::filesystem::path& folder);

// A name for a test of a table from words: "a click on a switch stored
// as 2" gives "AClickOnASwitchStoredAs2", "-14" gives "Minus14", "0x1F"
// gives "0x1F", and none gives "None".
std::string TestName(const std::string& words);

// Names each test of a table after its case's `name`.
struct ByName {
    template <typename Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        return TestName(info.param.name);
    }
};

}  // namespace testing_support
