// Reading and writing pictures: PNG, or binary PPM (P6) by extension.
#pragma once

#include <optional>
#include <string>

#include "platform/gdi/surface.h"

namespace platform::gdi {

// The picture at path, or nothing with a reason in error.
std::optional<Surface> ReadImage(const std::string& path, std::string& error);
// Writes PPM when the name ends in ".ppm", PNG otherwise.
bool WriteImage(const Surface& surface, const std::string& path, std::string& error);

}  // namespace platform::gdi
