/*
 * Opens fonts through the core's font store at the desktop's scale, with a fixed family and size
 * for captions and for controls without a dialog font.
 */
#include "platform/user/core/fonts.h"

#include "platform/text/font.h"
#include "platform/user/core/geometry.h"
#include "platform/user/core/window_core.h"

namespace platform::user {

std::shared_ptr<text::Font> OpenFont(WindowCore& core, const std::string& family, int points, bool bold) {
    text::FontRequest request;
    request.family = family;
    request.points = points;
    request.bold = bold;
    request.scale = Scale(core);
    return core.fonts().open(request);
}

std::shared_ptr<text::Font> CaptionFont(WindowCore& core) { return OpenFont(core, "System", 8, true); }

std::shared_ptr<text::Font> FontOf(WindowCore& core, HWND window) {
    // Only the top-level window's font counts; one set on a child is not looked at.
    if (const Window* top = core.find(core.windows().root(window)); top && top->font) return top->font;
    return OpenFont(core, "MS Sans Serif", 8);
}

}  // namespace platform::user
