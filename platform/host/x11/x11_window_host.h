// The host for drawing into an X window that another program owns, as an
// xscreensaver hack does: the window is the screen, its size the screen's
// size. It gets no input (the owner has it); the run ends at once when the
// process is asked to end (SIGTERM, SIGINT, SIGHUP) and when the window is
// destroyed; a lost connection to the X server ends the process with one
// line (x11_lost_connection.h). When the window takes a new size the run
// ends too, so that the caller can start a fresh one at that size.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/host/host_calendar.h"
#include "platform/host/host.h"

namespace platform {

namespace x11 {
class WindowPresenter;
class Session;
class SharedImage;
}  // namespace x11

struct X11WindowHostOptions {
    // The window to draw into; 0: the root window, or the virtual root that
    // a desktop keeps over it.
    unsigned long window = 0;
    // The picture to start on (PNG or PPM); when empty, the picture that
    // xscreensaver's image helper gives, else the built-in one.
    std::string desktopImage;
    // How long the image helper may take before the built-in picture is used.
    std::chrono::milliseconds imageHelperTimeout{4000};
    // The calendar time at start (--clock); the real time when not given.
    std::optional<int64_t> calendarStart;
};

class X11WindowHost final : public Host {
public:
    // Connects to $DISPLAY and takes the window. Nothing, with a reason for
    // the user in `error`, when that cannot be done.
    static std::unique_ptr<X11WindowHost> Create(const X11WindowHostOptions& options, std::string& error);
    ~X11WindowHost() override;
    X11WindowHost(const X11WindowHost&) = delete;
    X11WindowHost& operator=(const X11WindowHost&) = delete;

    // Why the last run ended.
    enum class End { Running, Resized, Requested, WindowGone };
    End ended() const { return end_; }
    bool takeNewSize() override;

    int screenWidth() const override { return width_; }
    int screenHeight() const override { return height_; }
    uint32_t milliseconds() override;
    int64_t calendarSeconds() override;
    std::optional<InputEvent> waitForInput(uint32_t deadline) override;
    void present(const gdi::Surface& screen, const std::vector<gdi::Box>& changed) override;
    gdi::Surface displaySurface() override;
    gdi::Surface desktopPicture() override;
    // The pointer belongs to the window's owner.
    void setPointerVisible(bool) override {}
    void warpPointer(int, int) override {}
    // Sends what is left to the server; a server that has gone ends the
    // process as it would any other call.
    void leave() override;

private:
    X11WindowHost();
    // The way to the window for its present size.
    void makePresenter();
    // Takes the events read so far, and first reads the connection when
    // `look`.
    void handleEvents(bool look);
    void checkWindow();

    std::unique_ptr<x11::Session> x_;
    // The window's pixels from an image shared with the server, lent to the
    // platform as its screen; or, when the server cannot share, sent box by
    // box through the connection.
    std::unique_ptr<x11::SharedImage> shared_;
    std::unique_ptr<x11::WindowPresenter> presenter_;
    bool exposed_ = false;      // the shared window needs presenting again
    unsigned long window_ = 0;  // the X window
    int width_ = 0;
    int height_ = 0;
    std::optional<std::pair<int, int>> newSize_;
    uint32_t newSizeAt_ = 0;
    End end_ = End::Running;
    std::chrono::steady_clock::time_point start_;
    HostCalendar calendar_;
    gdi::Surface picture_;  // the start picture as it came, fitted anew for each size
};

}  // namespace platform
