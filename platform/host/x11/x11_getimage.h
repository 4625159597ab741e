// The picture xscreensaver's image helper gives a hack: a grab of the
// desktop or an image file, as the user's xscreensaver settings allow.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <optional>
#include <string>

#include "platform/gdi/surface.h"

namespace platform::x11 {

// The helper program: on PATH, else in xscreensaver's own folders; empty
// when xscreensaver's helpers are not installed.
std::string FindImageHelper();

// Runs the helper for `window` (of the given size) into a pixmap and reads
// it. Nothing when the helper had no picture to give (it then draws colour
// bars, which are no desktop), failed, or did not finish within `timeout`;
// nothing at once, with `cancelled` set, when `cancelFd` becomes readable
// meanwhile (a request to end).
std::optional<gdi::Surface> GrabImageForWindow(Display* d, Window window, int width, int height,
                                               const std::string& helper, std::chrono::milliseconds timeout,
                                               int cancelFd, bool& cancelled);

}  // namespace platform::x11
