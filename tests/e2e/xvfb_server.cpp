/*
 * Runs throwaway X servers as child processes for tests. A constructor builds the argument list
 * and passes it to the shared start function, which spawns the program, waits for the display
 * number on a pipe and stores it as a DISPLAY value; once the constructor returns, clients can
 * connect. The destructor stops the child. A nested server draws in a window of its host, so the
 * host must be started first and outlive it.
 */
#include "tests/e2e/xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace e2e {

namespace {

// Starts an X server with `arguments` after its program name and waits until
// it takes connections; the server picks a free display itself and writes its
// number to a pipe once it is ready, so there is no race with other servers
// starting. Throws with the reason when it cannot.
std::unique_ptr<ChildProcess> StartServer(const std::string& program, std::vector<std::string> arguments,
                                          const std::vector<std::string>& environment, const std::filesystem::path& log,
                                          std::string& display) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("cannot make a pipe for " + program);
    // The write end stays inheritable: the child needs it under the very number that -displayfd
    // names.
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    std::vector<std::string> argv{program, "-displayfd", std::to_string(fds[1])};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::unique_ptr<ChildProcess> server;
    try {
        server = std::make_unique<ChildProcess>(argv, environment, log);
    } catch (...) {
        close(fds[0]);
        close(fds[1]);
        throw;
    }
    // If the parent kept its own write end open, read could not report end of file when the server
    // dies early.
    close(fds[1]);

    std::string number;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
        pollfd p{fds[0], POLLIN, 0};
        // Short waits of 100 ms let the loop notice a dead server or the 20 second limit.
        if (poll(&p, 1, 100) > 0) {
            char buffer[16];
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0) break;
            number.append(buffer, static_cast<size_t>(n));
            if (number.find('\n') != std::string::npos) break;
        }
        if (!server->running()) break;
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
    // Nothing was read: the time ran out, the server died or the read failed.
    if (number.empty()) {
        server->stop();
        throw std::runtime_error(program + " did not start: " + server->output());
    }
    display = ":" + number;
    return server;
}

}  // namespace

XvfbServer::XvfbServer(int width, int height, const std::filesystem::path& log, int depth,
                       const std::vector<std::string>& more) {
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
    std::vector<std::string> arguments{"-screen", "0", screen, "-nolisten", "tcp", "-noreset", "-nocursor"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    server_ = StartServer("Xvfb", arguments, {}, log, display_);
}

XvfbServer::~XvfbServer() { server_->stop(); }

MonitorsServer::MonitorsServer(const std::string& host, const std::vector<std::pair<int, int>>& monitors,
                               const std::filesystem::path& log) {
    std::vector<std::string> arguments;
    // Monitors {800, 600} and {640, 480} give -screen 800x600 -screen 640x480, which +xinerama
    // then joins into one screen.
    for (const auto& [width, height] : monitors)
        arguments.insert(arguments.end(), {"-screen", std::to_string(width) + "x" + std::to_string(height)});
    arguments.insert(arguments.end(), {"+xinerama", "-nolisten", "tcp", "-noreset"});
    server_ = StartServer("Xephyr", arguments, {"DISPLAY=" + host}, log, display_);
}

MonitorsServer::~MonitorsServer() { server_->stop(); }

}  // namespace e2e
