// The preview in the desktop's screen saver settings (/p HWND): the saver
// drawn into a child of another program's window, over its client area,
// which is the screen. It gets no input (the settings have it). The run
// ends when the parent window or the child goes and when the child is asked
// to close; when the parent takes a new size the run ends too, so that the
// caller can start a fresh one at that size.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/host/host.h"
#include "platform/host/host_calendar.h"
#include "platform/host/win32/native.h"
#include "platform/host/win32/win32_hosts.h"

namespace platform {

class Win32PreviewHost final : public Host {
public:
    // Nothing, with a reason for the user in `error`, when `parent` is no window.
    static std::unique_ptr<Win32PreviewHost> Create(uintptr_t parent, const Win32HostOptions& options,
                                                    std::string& error);

    // Why the last run ended.
    enum class End { Running, Resized, Requested, WindowGone };
    End ended() const { return end_; }
    // After a run that ended for a new size of the parent: takes that size
    // as the screen's for the next run. False after any other end.
    bool takeNewSize() override;

    int screenWidth() const override { return width_; }
    int screenHeight() const override { return height_; }
    uint32_t milliseconds() override { return display_->milliseconds(); }
    int64_t calendarSeconds() override { return calendar_.seconds(milliseconds()); }
    std::optional<InputEvent> waitForInput(uint32_t deadline) override;
    void present(const gdi::Surface& screen, const std::vector<gdi::Box>& changed) override;
    gdi::Surface desktopPicture() override;
    // The pointer belongs to the settings.
    void setPointerVisible(bool) override {}
    void warpPointer(int, int) override {}

    uintptr_t child() const { return window_ ? window_->handle() : 0; }

private:
    Win32PreviewHost() = default;
    void look();  // at the parent and at what came for the child

    std::unique_ptr<win32::Display> display_;
    std::unique_ptr<win32::Window> window_;
    win32::WindowHandle parent_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::optional<std::pair<int, int>> newSize_;
    uint32_t newSizeAt_ = 0;
    uint32_t lookedAt_ = 0;
    End end_ = End::Running;
    HostCalendar calendar_;
    gdi::Surface picture_;  // the screen as it was at start, fitted anew for each size
};

}  // namespace platform
