// The size of the X screen as the X server has it: all monitors together.
#pragma once

#include <optional>
#include <utility>

namespace platform::x11 {

// The width and height of the default screen's root window on the display
// of DISPLAY; nothing when the display cannot be opened.
std::optional<std::pair<int, int>> RootSize();

}  // namespace platform::x11
