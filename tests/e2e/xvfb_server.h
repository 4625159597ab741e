// An X server of the test's own, on a free display, stopped by its process
// id when the object goes.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/child_process.h"

namespace e2e {

class XvfbServer {
public:
    // Starts Xvfb with one screen of width x height at `depth` bits, and
    // `more` arguments (such as "-extension MIT-SHM", to do without one),
    // and waits until it takes connections. Throws with the reason when it
    // cannot.
    XvfbServer(int width, int height, const std::filesystem::path& log, int depth = 24,
               const std::vector<std::string>& more = {});
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // ":<n>", for DISPLAY.
    const std::string& display() const { return display_; }
    std::string environment() const { return "DISPLAY=" + display_; }
    pid_t pid() const { return server_->pid(); }

private:
    std::unique_ptr<ChildProcess> server_;
    std::string display_;
};

// An X server whose one screen is made of several monitors side by side
// (Xinerama heads), nested in the window of another X server (`host`, a
// DISPLAY value): Xvfb lays its heads over each other, Xephyr beside each
// other.
class MonitorsServer {
public:
    MonitorsServer(const std::string& host, const std::vector<std::pair<int, int>>& monitors,
                   const std::filesystem::path& log);
    ~MonitorsServer();
    MonitorsServer(const MonitorsServer&) = delete;
    MonitorsServer& operator=(const MonitorsServer&) = delete;

    const std::string& display() const { return display_; }
    std::string environment() const { return "DISPLAY=" + display_; }

private:
    std::unique_ptr<ChildProcess> server_;
    std::string display_;
};

}  // namespace e2e
