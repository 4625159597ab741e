// Reading and writing pictures: PNG, or binary PPM (P6) by extension.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/gdi/surface.h"

namespace platform::gdi {

// Pictures wider or higher than this are refused.
constexpr int kMaxPictureSide = 16384;

// The picture at path, or nothing with a reason in error. Only regular
// files are read, so a FIFO or a device never blocks the caller.
std::optional<Surface> ReadImage(const std::string& path, std::string& error);
// Writes PPM when the name ends in ".ppm", PNG otherwise, through a new file
// renamed over the old one only when complete; false with one line in error
// when the picture could not be written (an old file is then kept).
bool WriteImage(const Surface& surface, const std::string& path, std::string& error);

// The picture in the bytes of a file; the reason names no file.
std::optional<Surface> DecodePpm(std::string_view bytes, std::string& error);
std::optional<Surface> DecodePng(std::string_view bytes, std::string& error);

}  // namespace platform::gdi
