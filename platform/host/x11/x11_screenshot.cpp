/*
 * Copies a rectangle of the root window into a surface, over a connection opened for that one
 * call. CaptureRootWindow settles the rectangle and the visual, then ReadDrawable fetches the
 * pixels and brings them to 0x00RRGGBB; ReadDrawable also takes any other drawable, with the
 * visual to read it by.
 */
#include "platform/host/x11/x11_screenshot.h"

#include "platform/host/x11/x11_error_trap.h"
#include "platform/host/x11/x11_pixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace platform::x11 {

namespace {

struct DisplayCloser {
    void operator()(Display* d) const { XCloseDisplay(d); }
};
// XDestroyImage frees the pixel data along with the header, so the pixels have to be copied out
// before the image goes.
struct ImageDestroyer {
    void operator()(XImage* image) const { XDestroyImage(image); }
};

}  // namespace

std::optional<gdi::Surface> CaptureRootWindow(const std::string& displayName, const gdi::Box& area,
                                              std::string& error) {
    std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str()));
    if (!display) {
        error = "cannot open the X display " + (displayName.empty() ? std::string("named by DISPLAY") : displayName);
        return std::nullopt;
    }
    Display* d = display.get();
    const Window root = DefaultRootWindow(d);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(d, root, &attributes)) {
        error = "cannot read the size of the X desktop";
        return std::nullopt;
    }
    // XGetImage fails on a rectangle that leaves the root, so the area is cut first: {-100, 0,
    // 500, 400} on a 1920 x 1080 root becomes {0, 0, 500, 400}, and the surface is then smaller
    // than the area asked for.
    gdi::Box whole{0, 0, attributes.width, attributes.height};
    gdi::Box box = area.empty() ? whole : gdi::Intersect(area, whole);
    if (box.empty()) {
        error = "the requested part lies outside the X desktop";
        return std::nullopt;
    }
    if (attributes.visual->c_class != TrueColor && attributes.visual->c_class != DirectColor) {
        error = "the X desktop does not use true colour";
        return std::nullopt;
    }

    return ReadDrawable(d, root, *attributes.visual, box, error);
}

std::optional<gdi::Surface> ReadDrawable(Display* d, Drawable drawable, const Visual& visual, const gdi::Box& box,
                                         std::string& error) {
    // Without the trap, Xlib's default handler would end the process when the server refuses the
    // read.
    ErrorTrap trap;
    std::unique_ptr<XImage, ImageDestroyer> image(XGetImage(d, drawable, box.left, box.top,
                                                            static_cast<unsigned>(box.width()),
                                                            static_cast<unsigned>(box.height()), AllPlanes, ZPixmap));
    if (!image || trap.failed(d)) {
        error = "cannot read the picture from the X server";
        return std::nullopt;
    }
    // A pixmap has no visual of its own: its pixels are in that of the window.
    if (!image->red_mask && !image->green_mask && !image->blue_mask) {
        image->red_mask = visual.red_mask;
        image->green_mask = visual.green_mask;
        image->blue_mask = visual.blue_mask;
    }

    gdi::Surface out(box.width(), box.height());
    // Words already in our layout are copied whole, less the top byte, which is no colour:
    // 0xFF102030 becomes 0x00102030. Rows are found by bytes_per_line because the image may pad
    // them.
    if (IsNativeFormat(*image)) {
        for (int y = 0; y < out.height(); ++y) {
            const auto* src = reinterpret_cast<const uint32_t*>(image->data + y * image->bytes_per_line);
            gdi::Pixel* dst = out.row(y);
            for (int x = 0; x < out.width(); ++x) dst[x] = src[x] & 0xFFFFFF;
        }
    } else {
        // Any other layout goes pixel by pixel: XGetPixel deals with byte order and pixel size,
        // and the masks then pick out the colours.
        const PixelFormat format(image->red_mask, image->green_mask, image->blue_mask);
        for (int y = 0; y < out.height(); ++y) {
            gdi::Pixel* dst = out.row(y);
            for (int x = 0; x < out.width(); ++x) dst[x] = format.toPixel(XGetPixel(image.get(), x, y));
        }
    }
    return out;
}

}  // namespace platform::x11
