// The saver's host on an X display without a toolkit: one window over the
// whole X screen (every monitor), left alone by any window manager
// (override-redirect, as screen savers' windows are), with the keyboard and
// the pointer grabbed. Its pixels are an image shared with the X server that
// is also the window's background, so the window shows the desktop picture
// from the moment it maps, and goes off the screen first when the host ends.
// Where no compositing manager draws the screen, the window maps before the
// desktop is read, showing the screen as it was, which is the same picture.
// The run ends at once when the process is asked to end (SIGTERM, SIGINT,
// SIGHUP); a lost connection ends the process with one line.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "platform/host/host_calendar.h"
#include "platform/host/host.h"

union _XEvent;

namespace platform {

namespace x11 {
class Session;
class SharedImage;
class WindowPresenter;
}  // namespace x11

struct X11ScreenHostOptions {
    // The picture to start on instead of the X desktop (PNG or PPM).
    std::string desktopImage;
    std::string title = "Velkaris";
    // The calendar time the clock reports at start (--clock); the real time
    // when not given.
    std::optional<int64_t> calendarStart;
};

class X11ScreenHost final : public Host {
public:
    // Connects to $DISPLAY, reads the desktop and shows the window over it.
    // Nothing, with a reason for the user in `error`, when there is no
    // display or the desktop picture cannot be read.
    static std::unique_ptr<X11ScreenHost> Create(const X11ScreenHostOptions& options, std::string& error);
    ~X11ScreenHost() override;
    X11ScreenHost(const X11ScreenHost&) = delete;
    X11ScreenHost& operator=(const X11ScreenHost&) = delete;

    int screenWidth() const override { return width_; }
    int screenHeight() const override { return height_; }
    int dialogScale() const override { return dialogScale_; }
    uint32_t milliseconds() override;
    int64_t calendarSeconds() override;
    std::optional<InputEvent> waitForInput(uint32_t deadline) override;
    void present(const gdi::Surface& screen, const std::vector<gdi::Box>& changed) override;
    gdi::Surface displaySurface() override;
    gdi::Surface desktopPicture() override;
    void setPointerVisible(bool visible) override;
    void warpPointer(int x, int y) override;
    // Unmaps the window and lets go of the keyboard and the pointer; a
    // server that has gone ends the process as any other call would.
    void leave() override;

    // Which way frames reach the display: "shared pixmap" or "shared image"
    // (an image shared with the X server), or "connection" (the changed
    // boxes sent through it).
    const char* presentPath() const;

private:
    X11ScreenHost();
    bool makeWindow(const std::string& title, std::string& error);
    // The image shared with the server, or the way through the connection
    // when the server cannot share one.
    void shareImage(bool background);
    void show();
    // Shows the window before the desktop is read, drawn with what the
    // screen shows under it.
    void showOverScreen();
    void grab();
    void takePictureOutOfImage();
    void translate(const _XEvent& event);
    void translateKey(const _XEvent& event);

    // A failed request is noted, not the end of the program: the server may
    // refuse what it cannot share, or the keyboard to a window going away.
    std::unique_ptr<x11::Session> x_;
    unsigned long window_ = 0;
    unsigned long blankCursor_ = 0;
    std::unique_ptr<x11::SharedImage> shared_;
    std::unique_ptr<x11::WindowPresenter> presenter_;
    std::string path_;
    bool shown_ = false;
    bool left_ = false;
    // Grabs that another program held when the window showed, tried again
    // while waiting for input, a limited number of times.
    bool keyboardGrabbed_ = false;
    bool pointerGrabbed_ = false;
    int grabTries_ = 0;
    bool quit_ = false;
    int width_ = 0;
    int height_ = 0;
    int dialogScale_ = 1;
    std::chrono::steady_clock::time_point start_;
    HostCalendar calendar_;
    // The desktop as read into the shared image, copied out when asked for;
    // or the picture itself when it could not be read there.
    bool pictureInImage_ = false;
    gdi::Surface desktop_;
    std::array<bool, 256> keysDown_{};  // for telling repeats
    unsigned long deadKey_ = 0;         // typed last, its accent for the next character
    std::deque<InputEvent> pending_;
};

}  // namespace platform
