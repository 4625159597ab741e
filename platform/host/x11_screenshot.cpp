/*
 * Copies the X root window, or a part of it, into a surface of 0xRRGGBB pixels. The capture opens
 * its own connection, cuts the wanted area to the desktop, fetches the pixels with one request and
 * then either copies them straight or takes each colour out by its mask. Every failure returns
 * nothing and puts a reason in `error`. The connection and the image have owners that release them
 * on each of these ways out.
 */
#include "platform/host/x11_screenshot.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>
#include <memory>

namespace platform::x11 {

namespace {

struct DisplayCloser {
    void operator()(Display* d) const { XCloseDisplay(d); }
};
struct ImageDestroyer {
    void operator()(XImage* image) const { XDestroyImage(image); }
};

// Xlib reports a failed request through a process-wide handler whose default
// ends the program; while a capture runs, a failure is only noted.
class ErrorTrap {
public:
    // The flag outlives the trap, so it is cleared here; a failure noted by an earlier capture on
    // this thread would otherwise count against this one.
    ErrorTrap() : previous_(XSetErrorHandler(&ErrorTrap::Note)) { Failed() = false; }
    ~ErrorTrap() { XSetErrorHandler(previous_); }
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;
    bool failed(Display* d) const {
        // Errors arrive some time after the request that caused them, so the flag means something
        // only once the server has answered everything sent so far.
        XSync(d, False);
        return Failed();
    }

private:
    static bool& Failed() {
        // Xlib hands the handler no pointer of ours, so the flag must be reachable from a static
        // function.
        thread_local bool failed = false;
        return failed;
    }
    static int Note(Display*, XErrorEvent*) {
        Failed() = true;
        return 0;
    }
    int (*previous_)(Display*, XErrorEvent*);
};

// One colour channel of a pixel value, widened or narrowed to 8 bits.
struct Channel {
    // Mask 0xF800 gives shift 11 and 5 bits; an empty mask gives 0 for both, and its channel reads
    // as 0.
    explicit Channel(unsigned long mask)
        : shift(mask ? std::countr_zero(mask) : 0), bits(std::popcount(mask)), mask(mask) {}
    uint32_t eightBits(unsigned long pixel) const {
        if (bits == 0) return 0;
        uint32_t v = static_cast<uint32_t>((pixel & mask) >> shift);
        // Wide channels keep their top 8 bits: 1023 of 10 bits becomes 255.
        if (bits >= 8) return v >> (bits - 8);
        const uint32_t full = (1u << bits) - 1;
        // Scales so that the largest value becomes 255, rounding to the nearest: with 5 bits, 16
        // gives (4080 + 15) / 31 = 132, and 31 gives 255.
        return (v * 255 + full / 2) / full;
    }
    int shift;
    int bits;
    unsigned long mask;
};

}  // namespace

std::optional<gdi::Surface> CaptureRootWindow(const std::string& displayName, const gdi::Box& area,
                                              std::string& error) {
    std::unique_ptr<Display, DisplayCloser> display(
        XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str()));
    if (!display) {
        error = "cannot open the X display " +
                (displayName.empty() ? std::string("named by DISPLAY") : displayName);
        return std::nullopt;
    }
    Display* d = display.get();
    const Window root = DefaultRootWindow(d);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(d, root, &attributes)) {
        error = "cannot read the size of the X desktop";
        return std::nullopt;
    }
    gdi::Box whole{0, 0, attributes.width, attributes.height};
    // An empty area asks for the whole desktop. Any other is cut to it, because the server refuses
    // to read a rectangle that reaches outside.
    gdi::Box box = area.empty() ? whole : gdi::Intersect(area, whole);
    if (box.empty()) {
        error = "the requested part lies outside the X desktop";
        return std::nullopt;
    }
    // With the other visual classes a pixel is an index into a colour map, which the masks cannot
    // take apart.
    if (attributes.visual->c_class != TrueColor && attributes.visual->c_class != DirectColor) {
        error = "the X desktop does not use true colour";
        return std::nullopt;
    }

    ErrorTrap trap;
    std::unique_ptr<XImage, ImageDestroyer> image(XGetImage(d, root, box.left, box.top,
                                                            static_cast<unsigned>(box.width()),
                                                            static_cast<unsigned>(box.height()),
                                                            AllPlanes, ZPixmap));
    if (!image || trap.failed(d)) {
        error = "cannot read the picture of the X desktop";
        return std::nullopt;
    }

    gdi::Surface out(box.width(), box.height());
    const bool plain = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 &&
                       image->green_mask == 0xFF00 && image->blue_mask == 0xFF &&
                       image->byte_order == (std::endian::native == std::endian::little ? LSBFirst
                                                                                         : MSBFirst);
    if (plain) {
        for (int y = 0; y < out.height(); ++y) {
            // Rows are stepped by the image's own row length, which may include padding.
            const auto* src = reinterpret_cast<const uint32_t*>(image->data + y * image->bytes_per_line);
            gdi::Pixel* dst = out.row(y);
            // The top byte belongs to no colour mask and may hold anything, so it is cleared.
            for (int x = 0; x < out.width(); ++x) dst[x] = src[x] & 0xFFFFFF;
        }
    } else {
        const Channel red(image->red_mask), green(image->green_mask), blue(image->blue_mask);
        for (int y = 0; y < out.height(); ++y) {
            gdi::Pixel* dst = out.row(y);
            for (int x = 0; x < out.width(); ++x) {
                const unsigned long p = XGetPixel(image.get(), x, y);
                dst[x] = red.eightBits(p) << 16 | green.eightBits(p) << 8 | blue.eightBits(p);
            }
        }
    }
    return out;
}

}  // namespace platform::x11
