// Pixels between an X server's true-colour formats and ours (0x00RRGGBB),
// and reading them from a window or pixmap.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/gdi/canvas.h"
#include "platform/gdi/surface.h"

namespace platform::x11 {

// One colour channel of a pixel value, widened or narrowed to 8 bits.
struct Channel {
    explicit Channel(unsigned long channelMask)
        : shift(channelMask ? std::countr_zero(channelMask) : 0), bits(std::popcount(channelMask)), mask(channelMask) {}
    uint32_t eightBits(unsigned long pixel) const {
        if (bits == 0) return 0;
        const auto v = static_cast<uint32_t>((pixel & mask) >> shift);
        if (bits >= 8) return v >> (bits - 8);
        const uint32_t full = (1u << bits) - 1;
        return (v * 255 + full / 2) / full;
    }
    unsigned long fromEightBits(uint32_t v) const {
        if (bits == 0) return 0;
        unsigned long scaled = bits >= 8 ? static_cast<unsigned long>(v) << (bits - 8)
                                         : (static_cast<unsigned long>(v) * ((1u << bits) - 1) + 127) / 255;
        return (scaled << shift) & mask;
    }
    int shift;
    int bits;
    unsigned long mask;
};

struct PixelFormat {
    PixelFormat(unsigned long redMask, unsigned long greenMask, unsigned long blueMask)
        : red(redMask), green(greenMask), blue(blueMask) {}
    gdi::Pixel toPixel(unsigned long p) const {
        return red.eightBits(p) << 16 | green.eightBits(p) << 8 | blue.eightBits(p);
    }
    unsigned long fromPixel(gdi::Pixel p) const {
        return red.fromEightBits(p >> 16 & 0xFF) | green.fromEightBits(p >> 8 & 0xFF) | blue.fromEightBits(p & 0xFF);
    }
    Channel red, green, blue;
};

// Whether an image holds its pixels as ours are held in memory: 32 bits
// each, 0x00RRGGBB in this machine's byte order.
inline bool IsNativeFormat(const XImage& image) {
    return image.bits_per_pixel == 32 && image.red_mask == 0xFF0000 && image.green_mask == 0xFF00 &&
           image.blue_mask == 0xFF &&
           image.byte_order == (std::endian::native == std::endian::little ? LSBFirst : MSBFirst);
}

// An image header over pixels it does not own: its data is taken back
// before Xlib frees it.
struct BorrowedImage {
    BorrowedImage(Display* d, const Visual& visual, int depth, char* data, int width, int height, int bytesPerLine)
        : image(XCreateImage(d, const_cast<Visual*>(&visual), static_cast<unsigned>(depth), ZPixmap, 0, data,
                             static_cast<unsigned>(width), static_cast<unsigned>(height), 32, bytesPerLine)) {
        if (image) image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    }
    ~BorrowedImage() {
        if (!image) return;
        image->data = nullptr;
        XDestroyImage(image);
    }
    BorrowedImage(const BorrowedImage&) = delete;
    BorrowedImage& operator=(const BorrowedImage&) = delete;
    XImage* image;
};

// The pixels of `box` of a window or pixmap of the display, read in the
// format of `visual` (that of the window a pixmap was made for).
std::optional<gdi::Surface> ReadDrawable(Display* d, Drawable drawable, const Visual& visual, const gdi::Box& box,
                                         std::string& error);

}  // namespace platform::x11
