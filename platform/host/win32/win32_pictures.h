// Pictures between the Windows desktop's form and the platform's.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/host/win32/native.h"

namespace platform::win32 {

// The pixels of a capture as a surface; nothing when the capture is empty.
std::optional<gdi::Surface> SurfaceOf(const std::vector<uint32_t>& pixels, int width, int height);

// The icon's pictures, as the desktop takes them.
std::vector<IconPicture> IconPictures(const std::vector<gdi::Surface>& sizes);

}  // namespace platform::win32
