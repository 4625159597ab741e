// A program started by a test, with its output in a file, stopped by its
// process id when the test is done with it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

class ChildProcess {
public:
    // Starts argv[0] (looked up in PATH) with the environment of the test
    // plus `environment` ("NAME=value"), standard output and error into
    // `output` (nothing when empty). Throws when it cannot be started.
    ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                 const std::filesystem::path& output);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    // The exit code once it has ended within `timeout` (128 + the signal
    // when a signal ended it), else nothing.
    std::optional<int> waitFor(std::chrono::milliseconds timeout);
    bool running() { return !waitFor(std::chrono::milliseconds(0)); }
    // SIGTERM, then SIGKILL if it is still there after `grace`; the exit code.
    int stop(std::chrono::milliseconds grace = std::chrono::seconds(3));
    // What it wrote so far.
    std::string output() const;

private:
    pid_t pid_ = -1;
    std::optional<int> exitCode_;
    std::filesystem::path output_;
};

// Runs a program to its end (at most `timeout`) and gives its exit code.
int Run(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
        std::chrono::milliseconds timeout = std::chrono::seconds(20));

// Whether a program of that name is in PATH.
bool HaveProgram(const std::string& name);

}  // namespace e2e
