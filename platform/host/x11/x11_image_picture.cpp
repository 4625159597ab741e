/*
 * Copies row by row through each side's own row pointer, so their row spacing may differ; a word
 * 0xFF123456 becomes 0x00123456.
 */
#include "platform/host/x11/x11_image_picture.h"

#include "platform/host/x11/x11_shared_image.h"

namespace platform::x11 {

gdi::Surface PictureOf(const SharedImage& image) {
    gdi::Surface picture(image.width(), image.height());
    for (int y = 0; y < picture.height(); ++y) {
        const uint32_t* in = image.row(y);
        gdi::Pixel* out = picture.row(y);
        for (int x = 0; x < picture.width(); ++x) out[x] = in[x] & 0x00FFFFFF;
    }
    return picture;
}

}  // namespace platform::x11
