// The host of configuration mode on a real display: each top-level window
// of the platform (a dialog, a message box, the help window, a menu) is a
// window of the user's desktop of its own, without the desktop's frame: the
// platform draws the old caption and frame itself, and the caption is the
// window's title for the desktop. A dialog is marked as belonging to its
// owner, so that a window manager keeps it above; the window that the
// platform makes active is raised and given the keyboard, with or without a
// window manager. Input comes in screen coordinates, naming the window.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/host_calendar.h"
#include "platform/host/host.h"
#include "platform/host/sdl/sdl_host.h"

struct SDL_Window;
union SDL_Event;

namespace platform {

namespace sdl {
class Library;
}
namespace x11 {
class LostConnectionExit;
}

class SdlDesktopHost final : public Host {
public:
    // Opens the display; nothing, with a reason for the user in `error`,
    // when there is none.
    static std::unique_ptr<SdlDesktopHost> Create(const SdlHostOptions& options, std::string& error);
    ~SdlDesktopHost() override;
    SdlDesktopHost(const SdlDesktopHost&) = delete;
    SdlDesktopHost& operator=(const SdlDesktopHost&) = delete;

    int screenWidth() const override { return width_; }
    int screenHeight() const override { return height_; }
    int dialogScale() const override { return dialogScale_; }
    uint32_t milliseconds() override;
    int64_t calendarSeconds() override;
    std::optional<InputEvent> waitForInput(uint32_t deadline) override;
    // Nothing to do: the windows are shown apart.
    void present(const gdi::Surface&, const std::vector<gdi::Box>&) override {}
    bool showsWindowsApart() const override { return true; }
    void presentWindows(const std::vector<HostWindow>& windows, uint16_t active) override;
    gdi::Surface desktopPicture() override { return desktop_; }
    void setPointerVisible(bool visible) override;
    void warpPointer(int x, int y) override;
    void setIcon(std::vector<gdi::Surface> sizes) override { icons_ = std::move(sizes); }

    // One window of the desktop for a window of the platform.
    class NativeWindow;

private:
    SdlDesktopHost();
    void translate(const ::SDL_Event& event);
    NativeWindow* nativeFor(uint32_t sdlWindowId);
    // Raises the window that is to be active and gives it the keyboard,
    // unless it has them already; whether it did.
    bool makeActive(uint16_t active);

    std::unique_ptr<sdl::Library> sdl_;                           // outlives every use of it
    std::unique_ptr<x11::LostConnectionExit> exitOnLostDisplay_;  // outlives SDL's use of the display
    bool videoStarted_ = false;
    int originX_ = 0;  // the screen's corner on the desktop
    int originY_ = 0;
    int width_ = 0;
    int height_ = 0;
    int dialogScale_ = 1;
    HostCalendar calendar_;
    gdi::Surface desktop_;
    std::map<uint16_t, std::unique_ptr<NativeWindow>> windows_;
    uint16_t active_ = 0;
    std::vector<gdi::Surface> icons_;                 // given to each window as it is made
    std::optional<std::pair<int, int>> rootPointer_;  // of the mouse event SDL reports next
    std::deque<InputEvent> pending_;
};

}  // namespace platform
