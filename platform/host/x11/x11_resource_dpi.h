// The density of the screen as the user's X resources give it: Xft.dpi,
// which desktops (and xrdb) set for a screen of high density, and which
// the X server's own sizes often do not show.
#pragma once

#include <optional>

namespace platform::x11 {

// Xft.dpi in X resources as xrdb writes them (the root window's
// RESOURCE_MANAGER); nothing when it is not there or not a positive number.
std::optional<float> DpiFromResources(const char* resources);

// Xft.dpi of the display of DISPLAY; nothing when it is not set or there is
// no display.
std::optional<float> ResourceDpi();

}  // namespace platform::x11
