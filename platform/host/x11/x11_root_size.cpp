/*
 * Opens a short-lived connection of its own to read the default screen's size, and closes it
 * before returning.
 */
#include "platform/host/x11/x11_root_size.h"

#include <X11/Xlib.h>

namespace platform::x11 {

std::optional<std::pair<int, int>> RootSize() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return std::nullopt;
    const int screen = DefaultScreen(display);
    const std::pair<int, int> size{DisplayWidth(display, screen), DisplayHeight(display, screen)};
    XCloseDisplay(display);
    return size;
}

}  // namespace platform::x11
