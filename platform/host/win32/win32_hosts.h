// The hosts on the Windows desktop: the saver over every monitor (or in a
// window of its own), the dialogs of configuration mode each a window of
// the desktop, and the preview in a window of the desktop's settings.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/host/host.h"

namespace platform {

struct Win32HostOptions {
    // A window of the desktop of this size instead of the full screen.
    std::optional<std::pair<int, int>> windowedSize;
    // The picture to start on instead of the screen's (PNG or PPM).
    std::string desktopImage;
    std::string title = "Velkaris";
    // The calendar time the clock reports at start (--clock); the real time
    // when not given.
    std::optional<int64_t> calendarStart;
    // Configuration mode: the window of another program that the dialogs
    // belong to (/c:HWND), 0 for none.
    uintptr_t owner = 0;
};

// The saver on one screen: a window over all monitors, above all others,
// or a window of the desktop of the given size. The desktop picture is
// read from the screen before the window covers it.
std::unique_ptr<Host> MakeWin32ScreenHost(const Win32HostOptions& options, std::string& error);

// Configuration mode: each top-level window of the platform a window of
// the desktop, without the desktop's frame (the platform draws the old
// one); a dialog stays above the window it belongs to.
std::unique_ptr<Host> MakeWin32DesktopHost(const Win32HostOptions& options, std::string& error);

// The preview (/p HWND) is a host of its own: win32_preview_host.h.

}  // namespace platform
