/*
 * Runs a program as a child of the test by fork and exec, with its arguments and environment laid
 * out before the fork. waitFor polls for the end and is the one place that reaps the child. It
 * keeps the code in exitCode_, which stop, Run and the destructor build on, and which spares a
 * second waitpid on a pid already reaped.
 */
#include "tests/e2e/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/e2e/eventually.h"

extern char** environ;

namespace e2e {

namespace {

// Follows the shell's convention: a child ended by SIGKILL (9) gives 137.
int ExitCodeFrom(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                           const std::filesystem::path& output)
    : output_(output) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        // Names are compared up to the '=', so a given "DISPLAY=:5" drops the inherited
        // "DISPLAY=:0" instead of standing beside it.
        for (const auto& mine : environment)
            if (mine.substr(0, mine.find('=')) == name) replaced = true;
        if (!replaced) env.push_back(entry);
    }
    env.insert(env.end(), environment.begin(), environment.end());
    std::vector<char*> envp;
    // The pointers lead into the strings of env, which must not change or grow from here on.
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = argv;
    std::vector<char*> argp;
    for (auto& a : args) argp.push_back(a.data());
    argp.push_back(nullptr);

    const std::string out = output.empty() ? "/dev/null" : output.string();
    // Taken before the fork: if the test dies before prctl takes effect, no death signal comes,
    // and the child sees it by its changed parent.
    const pid_t parent = getpid();
    pid_t child = fork();
    if (child < 0) throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(errno));
    if (child == 0) {
        // The child goes with the test, even when the test dies without
        // stopping it; only calls that are safe after fork from here on.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(127);
        // Signals the test blocks for itself (a host in its process reads
        // its end requests from a descriptor) are not blocked for the child.
        sigset_t none;
        sigemptyset(&none);
        // The signal mask would otherwise outlive the exec.
        sigprocmask(SIG_SETMASK, &none, nullptr);
        const int in = open("/dev/null", O_RDONLY);
        const int log = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || log < 0) _exit(127);
        dup2(in, 0);
        dup2(log, 1);
        dup2(log, 2);
        // execvp passes on environ, so the new environment has to be in place first.
        environ = envp.data();
        execvp(argp[0], argp.data());
        // A failed exec shows as exit code 127, not as an exception; _exit leaves the test's
        // copied buffers and exit handlers alone.
        _exit(127);
    }
    pid_ = child;
}

ChildProcess::~ChildProcess() {
    if (!exitCode_) stop();
}

std::optional<int> ChildProcess::waitFor(std::chrono::milliseconds timeout) {
    return Eventually(
        [this]() -> std::optional<int> {
            if (exitCode_) return exitCode_;
            int status = 0;
            // Gives 0 while the child still runs, so exitCode_ stays empty and the polling goes
            // on.
            const pid_t got = waitpid(pid_, &status, WNOHANG);
            if (got == pid_) exitCode_ = ExitCodeFrom(status);
            if (got < 0) exitCode_ = -1;
            return exitCode_;
        },
        timeout, std::chrono::milliseconds(10));
}

int ChildProcess::stop(std::chrono::milliseconds grace) {
    if (auto code = waitFor(std::chrono::milliseconds(0))) return *code;
    kill(pid_, SIGTERM);
    if (auto code = waitFor(grace)) return *code;
    kill(pid_, SIGKILL);
    return waitFor(std::chrono::seconds(10)).value_or(-1);
}

std::string ChildProcess::output() const {
    if (output_.empty()) return {};
    std::ifstream in(output_, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int Run(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
        std::chrono::milliseconds timeout) {
    ChildProcess child(argv, environment, {});
    if (auto code = child.waitFor(timeout)) return *code;
    // Out of time: a program that SIGTERM ends gives 143 here.
    return child.stop();
}

bool HaveProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && access((std::filesystem::path(dir) / name).c_str(), X_OK) == 0) return true;
    return false;
}

}  // namespace e2e
