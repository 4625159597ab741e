// The pixels of a shared image as a picture of its own.
#pragma once

#include "platform/gdi/surface.h"

namespace platform::x11 {

class SharedImage;

// A copy of the image's pixels as 0x00RRGGBB: a server of depth 24 leaves
// the top byte of each word as it had it, and the platform's is 0.
gdi::Surface PictureOf(const SharedImage& image);

}  // namespace platform::x11
