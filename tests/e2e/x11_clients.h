// What the desktop's window manager and task bar read of the windows of the
// programs on an X display.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/surface.h"

namespace e2e {

struct ClientWindow {
    unsigned long id = 0;
    std::string title;                          // _NET_WM_NAME, UTF-8
    std::string instance, className;            // WM_CLASS
    unsigned long transientFor = 0;             // WM_TRANSIENT_FOR, 0 when not set
    std::vector<std::string> types;             // _NET_WM_WINDOW_TYPE
    std::vector<std::string> states;            // _NET_WM_STATE
    std::vector<platform::gdi::Surface> icons;  // _NET_WM_ICON, pixels 0xAARRGGBB

    // Whether a task bar lists it: no dialog of another window, not left out.
    bool listed() const;
};

// The windows the window manager manages (its _NET_CLIENT_LIST) when one
// runs; else the mapped top-level windows that are not override-redirect.
std::vector<ClientWindow> ClientWindows(const std::string& display);

}  // namespace e2e
