// The pointer's place on the screen that an X server's mouse event carries.
#pragma once

#include <optional>
#include <utility>

struct SDL_SysWMmsg;

namespace platform::sdl {

// The screen position of the pointer at a button or motion event of the X
// server, given to SDL as a window manager message; nothing for any other.
std::optional<std::pair<int, int>> RootPointerOf(const SDL_SysWMmsg& message);

}  // namespace platform::sdl
