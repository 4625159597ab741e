// The host on a real display through SDL2: a full-screen window over all
// displays (or a normal window of a given size), real keyboard and
// mouse, and the desktop picture read from the X server before the window
// appears.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <string>

#include "platform/host/dialog_scale.h"
#include "platform/host/host_calendar.h"
#include "platform/host/host.h"

union SDL_Event;

namespace platform {

namespace sdl {
class Library;
class Presenter;
}  // namespace sdl
namespace x11 {
class LostConnectionExit;
}

struct SdlHostOptions {
    // A normal window of this size instead of the full screen.
    std::optional<std::pair<int, int>> windowedSize;
    // The picture to start on instead of the X desktop (PNG or PPM).
    std::string desktopImage;
    std::string title = "Velkaris";
    // The calendar time the clock reports at start (--clock); the real time
    // when not given.
    std::optional<int64_t> calendarStart;
};

// Whether SDL may open a display: false, with a reason for the user, when
// no display server is named (`x11Display`, `waylandDisplay`: the values of
// DISPLAY and WAYLAND_DISPLAY) or SDL fell back to a driver that shows
// nothing (`driver`, null before SDL is started), unless the user chose the
// driver with SDL_VIDEODRIVER (`chosenDriver`).
bool DisplayUsable(const char* x11Display, const char* waylandDisplay, const char* chosenDriver, const char* driver,
                   std::string& reason);

class SdlHost final : public Host {
public:
    // Opens the display and prepares the window, which shows with the first
    // present. Nothing, with a reason for the user in `error`, when there is
    // no display or the desktop picture cannot be read.
    static std::unique_ptr<SdlHost> Create(const SdlHostOptions& options, std::string& error);
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    int screenWidth() const override { return width_; }
    int screenHeight() const override { return height_; }
    int dialogScale() const override { return dialogScale_; }
    uint32_t milliseconds() override;
    int64_t calendarSeconds() override;
    std::optional<InputEvent> waitForInput(uint32_t deadline) override;
    void present(const gdi::Surface& screen, const std::vector<gdi::Box>& changed) override;
    gdi::Surface desktopPicture() override { return std::move(desktop_); }
    gdi::Surface displaySurface() override;
    void setPointerVisible(bool visible) override;
    void warpPointer(int x, int y) override;
    // The window's icon and class for the desktop (a windowed run has a
    // task-bar entry of its own).
    void setIcon(std::vector<gdi::Surface> sizes) override;

    // Which way frames reach the display: "shared pixmap" or "shared image"
    // (an image shared with the X server, copied inside it in one request
    // or put box by box), or "surface" (SDL's surface of the window, only
    // the changed rectangles sent).
    const char* presentPath() const;

    struct Video;

private:
    SdlHost();
    void translate(const ::SDL_Event& event);
    void showWindow();
    // Where the window's pixels begin on the whole screen (SDL keeps it).
    std::pair<int, int> windowOrigin() const;

    std::unique_ptr<sdl::Library> sdl_;                           // outlives every use of it
    std::unique_ptr<x11::LostConnectionExit> exitOnLostDisplay_;  // outlives SDL's use of the display
    std::unique_ptr<Video> video_;
    std::unique_ptr<sdl::Presenter> presenter_;
    bool fullScreen_ = true;
    bool shown_ = false;
    // Where the pointer was on the whole screen at the last move passed on.
    std::optional<std::pair<int, int>> pointerOnScreen_;
    bool windowMoved_ = false;  // since that move
    int width_ = 0;
    int height_ = 0;
    int dialogScale_ = 1;
    HostCalendar calendar_;
    gdi::Surface desktop_;
    std::deque<InputEvent> pending_;
};

}  // namespace platform
