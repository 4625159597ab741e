// Opening SDL's video on the user's display, shared by the hosts on a real
// display: the checks that a display is there, the screen's bounds and the
// dialogs' scale.
#pragma once

#include <SDL_rect.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/host/sdl/sdl_library.h"

namespace platform::sdl {

struct Display {
    // In desktop coordinates: the first display, and all of them together.
    SDL_Rect primary{};
    SDL_Rect all{};
    int count = 1;
    // More than one monitor: by SDL's count, or because the X screen is
    // larger than the monitors SDL found (heads it does not list).
    bool several = false;
    int dialogScale = 1;
};

// SDL, loaded for a host on the display; nothing, with a reason for the
// user in `error`, when no display is named (which is told first) or SDL
// cannot be loaded.
std::unique_ptr<Library> LoadForDisplay(std::string& error);

// Starts SDL's video subsystem (which the caller quits when done), once
// LoadForDisplay has found a display named; nothing, with a reason for the
// user in `error`, when there is no display to use, and then the subsystem
// is not left running.
std::optional<Display> OpenDisplay(const Library& sdl, std::string& error);

}  // namespace platform::sdl
