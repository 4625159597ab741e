// The picture on an X display's root window: the desktop as the user sees
// it, read before any window of ours covers it.
#pragma once

#include <optional>
#include <string>

#include "platform/gdi/canvas.h"
#include "platform/gdi/surface.h"

namespace platform::x11 {

// The pixels of the root window of `displayName` (empty: $DISPLAY) inside
// `area` (root coordinates; empty: the whole root), as 0x00RRGGBB. Nothing,
// with the reason in `error`, when the display cannot be opened or read.
std::optional<gdi::Surface> CaptureRootWindow(const std::string& displayName, const gdi::Box& area, std::string& error);

}  // namespace platform::x11
