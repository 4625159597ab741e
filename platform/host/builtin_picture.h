// Pictures the saver can start on when no real desktop can be had, and
// fitting any picture to the screen.
#pragma once

#include <optional>
#include <string>

#include "platform/gdi/surface.h"

namespace platform {

// A colourful stand-in for a desktop: gradients, stripes and shapes, so that
// every opening transition has something visible to take away. The same
// size always gives the same picture.
gdi::Surface BuiltInDesktopPicture(int width, int height);

// The picture scaled to cover width x height with its proportions kept, and
// the overhang cropped evenly from both sides. Downscaling averages the
// covered pixels; an exact size is the picture as it is.
gdi::Surface FitPicture(gdi::Surface picture, int width, int height);

// The picture the user gave to start on (PNG or PPM), as it is; nothing,
// with a reason for the user in `error`, when it cannot be read.
std::optional<gdi::Surface> ReadDesktopPicture(const std::string& path, std::string& error);

}  // namespace platform
