/*
 * Gives the tests temporary folders, whole-file reading and writing, test names made from words
 * and, on POSIX systems, ways to run commands. RunShell is the base of the command part:
 * RunVelkaris builds a command line for it, and OnFullDisk uses it to try out what it has built.
 * AsOrdinaryUser and OnFullDisk run nothing for the caller but return text to put in front of a
 * command, with an empty string meaning no prefix.
 */
#include "tests/support/test_support.h"

#ifndef _WIN32
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <array>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace testing_support {

TempDir::TempDir() {
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = std::filesystem::temp_directory_path() / ("velkaris-test-" + std::to_string(rd()));
        // False means that the name is already taken, so another number is tried; other errors
        // throw from here.
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code form is used because a destructor must not throw; a failed removal is
    // ignored.
    std::filesystem::remove_all(path_, ec);
}

void TempDir::clear() {
    for (const auto& entry : std::filesystem::directory_iterator(path_)) std::filesystem::remove_all(entry.path());
}

// A file that cannot be opened gives an empty string, the same as an empty file. Binary mode keeps
// line endings as they are stored.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string TestName(const std::string& words) {
    std::string name;
    bool wordStarts = true;
    for (size_t i = 0; i < words.size(); ++i) {
        const char c = words[i];
        if (std::isalnum(static_cast<unsigned char>(c))) {
            name += wordStarts ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            wordStarts = false;
        } else {
            // A hyphen counts as a minus only directly before a digit: "-2" gives "Minus2", but
            // "well-known" gives "WellKnown".
            if (c == '-' && i + 1 < words.size() && std::isdigit(static_cast<unsigned char>(words[i + 1])))
                name += "Minus";
            wordStarts = true;
        }
    }
    return name.empty() ? "None" : name;
}

}  // namespace testing_support

// Running programs through sh, and ordinary users and file systems, are
// POSIX's; the Windows build's tests do without them.
#ifndef _WIN32

namespace testing_support {

ProcessResult RunVelkaris(const std::string& args, const std::string& shell) {
    return RunShell(shell + " " + std::string(VELKARIS_BINARY) + " " + args);
}

ProcessResult RunShell(const std::string& command) {
    std::string quoted;
    // A single quote cannot be escaped inside single quotes, so each one closes the string, adds
    // an escaped quote and opens it again. The inner sh lets 2>&1 cover the whole command, even
    // one of several parts.
    for (char c : command) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    const std::string line = "sh -c '" + quoted + "' 2>&1";
    FILE* pipe = popen(line.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
    int status = pclose(pipe);
    // -1 stands for a shell that did not exit normally.
    return ProcessResult{WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}
}  // namespace testing_support

namespace testing_support {

namespace {

// The record is getpwnam's own static storage: do not free it, and expect a later lookup to
// overwrite it.
const passwd* OrdinaryUser() { return getpwnam("nobody"); }

}  // namespace

std::string AsOrdinaryUser() {
    if (geteuid() != 0) return "";
    const passwd* user = OrdinaryUser();
    if (!user) throw std::runtime_error("there is no user nobody to run as");
    // Root's supplementary groups are dropped as well, or they could still grant access. The
    // trailing space lets the command follow directly.
    return "setpriv --reuid " + std::to_string(user->pw_uid) + " --regid " + std::to_string(user->pw_gid) +
           " --clear-groups ";
}

void GiveToOrdinaryUser(const std::filesystem::path& folder) {
    if (geteuid() != 0) return;
    const passwd* user = OrdinaryUser();
    if (!user) throw std::runtime_error("there is no user nobody to give files to");
    auto give = [&](const std::filesystem::path& p) {
        // lchown changes a symbolic link itself, not the file it points to, which may lie outside
        // the folder.
        if (lchown(p.c_str(), user->pw_uid, user->pw_gid) != 0) throw std::runtime_error("cannot chown " + p.string());
    };
    give(folder);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) give(entry.path());
}

std::string OnFullDisk(const std::filesystem::path& folder) {
    // A file system of the command's own over the folder, with what the
    // folder held, filled up: root makes it in a mount namespace and runs
    // the command as nobody; others in a user namespace of their own.
    const std::string f = folder.string();
    const std::string stash = f + ".held";
    // dd fails once the disk is full, which is the aim, so "true" keeps the chain going.
    const std::string mount = "cp -a " + f + " " + stash + " && mount -t tmpfs -o size=1m tmpfs " + f + " && cp -a " +
                              stash + "/. " + f + "/ && chown --reference=" + stash + " " + f + " && rm -rf " + stash +
                              " && { dd if=/dev/zero of=" + f + "/.filling bs=1k 2>/dev/null; true; } && ";
    const bool root = geteuid() == 0;
    // The words after the prefix become $0 and $@ of the inner sh, which replaces itself with
    // them: prefix + "true" ends as exec "true".
    const std::string prefix = std::string(root ? "unshare --mount" : "unshare --user --map-root-user --mount") +
                               " sh -c '" + mount + "exec \"$0\" \"$@\"' " + (root ? AsOrdinaryUser() : "");
    // A trial run shows whether this system allows the mount; its namespace, and the mount with
    // it, ends with the command.
    return RunShell(prefix + "true").exitCode == 0 ? prefix : "";
}

}  // namespace testing_support

#endif
