#include "platform/host/sdl/sdl_x11_pointer.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace platform::sdl {

std::optional<std::pair<int, int>> RootPointerOf(const SDL_SysWMmsg& message) {
    if (message.subsystem != SDL_SYSWM_X11) return std::nullopt;
    const XEvent& e = message.msg.x11.event;
    switch (e.type) {
    case ButtonPress:
    case ButtonRelease:
        return std::make_pair(e.xbutton.x_root, e.xbutton.y_root);
    case MotionNotify:
        return std::make_pair(e.xmotion.x_root, e.xmotion.y_root);
    default:
        return std::nullopt;
    }
}

}  // namespace platform::sdl
