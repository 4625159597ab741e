// What a host on a display sends of a present: the whole of what its window
// shows the first time (nothing reached the window before it was shown),
// else the changed boxes; each clipped to the part of the screen the window
// holds, empty ones left out.
#pragma once

#include <vector>

#include "platform/gdi/box.h"
#include "platform/gdi/surface.h"

namespace platform {

std::vector<gdi::Box> BoxesToPresent(const gdi::Surface& screen, int windowWidth, int windowHeight,
                                     const std::vector<gdi::Box>& changed, bool first);

}  // namespace platform
