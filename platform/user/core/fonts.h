// The fonts the window manager draws with, at the desktop's scale.
#pragma once

#include <memory>
#include <string>

#include "platform/types.h"

namespace platform::text {
class Font;
}

namespace platform {
class WindowCore;
}

namespace platform::user {

std::shared_ptr<text::Font> OpenFont(WindowCore& core, const std::string& family, int points, bool bold = false);
// Title bars.
std::shared_ptr<text::Font> CaptionFont(WindowCore& core);
// Controls: the font of the top-level window they lie in (a dialog's), or
// the desktop's dialog font.
std::shared_ptr<text::Font> FontOf(WindowCore& core, HWND window);

}  // namespace platform::user
