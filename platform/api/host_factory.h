// The host a run shows on, chosen by what the run asks for. The backends
// are the platform's own; the program that embeds the platform names none
// of them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/host/host.h"

namespace platform {

class HeadlessHost;

struct HostRequest {
    enum class Screen {
        // No display: a screen of `size` in memory, a virtual clock.
        Memory,
        // On the display: one window over the whole screen, or a normal
        // window of `size` when given.
        Display,
        // On the display: each top-level window a window of the desktop of
        // its own (the dialogs of configuration mode).
        DesktopWindows,
        // Into an existing window of another program (an xscreensaver
        // hack's, the preview of Windows' settings): `window`, or the root
        // window when 0.
        ForeignWindow,
    };
    Screen screen = Screen::Display;
    std::optional<std::pair<int, int>> size;
    unsigned long window = 0;
    // DesktopWindows: the window of another program that the dialogs belong
    // to (on Windows, /c:HWND), 0 for none.
    uintptr_t owner = 0;
    // The picture to start on (PNG or PPM); when empty, what the backend
    // finds (the desktop, or a built-in picture).
    std::string desktopImage;
    // The calendar time at start, in seconds since 1970; the real time (or,
    // in memory, now) when not given.
    std::optional<int64_t> calendarStart;
};

struct MadeHost {
    std::unique_ptr<Host> host;  // for the desktop
    // The host itself when it is the one in memory, for scripted input, the
    // end of the run and the screen at its end.
    HeadlessHost* headless = nullptr;
};

// The host; none, with a reason for the user in `error`, when it cannot be
// had (no display, a desktop picture that cannot be read).
MadeHost MakeHost(const HostRequest& request, std::string& error);

}  // namespace platform
