/*
 * Copies pixels between plain vectors and surfaces as one block starting at row(0), so both
 * directions count on rows that follow each other without padding.
 */
#include "platform/host/win32/win32_pictures.h"

#include <algorithm>

namespace platform::win32 {

std::optional<gdi::Surface> SurfaceOf(const std::vector<uint32_t>& pixels, int width, int height) {
    // The copy below runs to the vector's end, so the count must match the surface exactly.
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height) return std::nullopt;
    gdi::Surface s(width, height);
    std::copy(pixels.begin(), pixels.end(), s.row(0));
    return s;
}

std::vector<IconPicture> IconPictures(const std::vector<gdi::Surface>& sizes) {
    std::vector<IconPicture> out;
    for (const gdi::Surface& s : sizes) {
        // One side length describes an icon, so a 32 by 16 surface is left out.
        if (s.width() != s.height() || s.width() <= 0) continue;
        IconPicture icon;
        icon.size = s.width();
        icon.pixels.assign(s.row(0), s.row(0) + static_cast<size_t>(s.width()) * s.height());
        out.push_back(std::move(icon));
    }
    return out;
}

}  // namespace platform::win32
