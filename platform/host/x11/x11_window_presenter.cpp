/*
 * Keeps a copy of the last picture and puts rectangles of it into an X window. A call to present
 * first brings the copy up to date and then sends each box from it, so refresh can repaint a lost
 * part without the caller's surface. Both go through send, which cuts to the overlap of window and
 * picture that the last present stored, and both flush at the end so that the requests leave at
 * once.
 */
#include "platform/host/x11/x11_window_presenter.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <bit>

#include "platform/host/x11/x11_pixels.h"

namespace platform::x11 {

WindowPresenter::WindowPresenter(Display* d, Window window, const Visual& visual, int depth)
    : display_(d), window_(window), visual_(visual), depth_(depth) {
    XGCValues values{};
    values.graphics_exposures = False;
    gc_ = XCreateGC(d, window, GCGraphicsExposures, &values);
    // Whether the server's images of this depth hold our pixels unchanged.
    BorrowedImage probe(d, visual, depth, nullptr, 1, 1, 0);
    // When the probe image cannot be made the format counts as foreign, and send converts each
    // pixel.
    native_ = probe.image && IsNativeFormat(*probe.image);
}

WindowPresenter::~WindowPresenter() { XFreeGC(display_, gc_); }

void WindowPresenter::present(const gdi::Surface& screen, const std::vector<gdi::Box>& changed, int windowWidth,
                              int windowHeight) {
    const bool resized = shown_.width() != screen.width() || shown_.height() != screen.height();
    if (resized) shown_ = gdi::Surface(screen.width(), screen.height(), 0);
    windowBox_ =
        gdi::Intersect(gdi::Box{0, 0, windowWidth, windowHeight}, gdi::Box{0, 0, screen.width(), screen.height()});
    std::vector<gdi::Box> boxes = changed;
    // The new copy is blank, so the caller's boxes alone would leave the rest of it at zero.
    if (resized) boxes = {gdi::Box{0, 0, screen.width(), screen.height()}};
    for (const gdi::Box& b : boxes) {
        // A box reaching past the screen would make the row copy run outside both surfaces.
        const gdi::Box c = gdi::Intersect(b, gdi::Box{0, 0, screen.width(), screen.height()});
        for (int y = c.top; y < c.bottom; ++y)
            std::copy(screen.row(y) + c.left, screen.row(y) + c.right, shown_.row(y) + c.left);
        send(c);
    }
    XFlush(display_);
}

void WindowPresenter::refresh(const gdi::Box& box) {
    send(box);
    XFlush(display_);
}

void WindowPresenter::send(const gdi::Box& box) {
    const gdi::Box b = gdi::Intersect(box, windowBox_);
    if (b.empty()) return;
    const auto w = static_cast<unsigned>(b.width());
    const auto h = static_cast<unsigned>(b.height());
    if (native_) {
        // The image spans the whole copy, so a box has the same corner in the image as in the
        // window.
        BorrowedImage image(display_, visual_, depth_, reinterpret_cast<char*>(shown_.row(0)), shown_.width(),
                            shown_.height(), shown_.width() * 4);
        if (image.image) XPutImage(display_, window_, gc_, image.image, b.left, b.top, b.left, b.top, w, h);
        return;
    }
    // Any other true-colour format: the box converted pixel by pixel.
    BorrowedImage image(display_, visual_, depth_, nullptr, b.width(), b.height(), 0);
    if (!image.image) return;
    // The row length comes from the image, since padding can make it longer than the pixels need.
    std::vector<char> data(static_cast<size_t>(image.image->bytes_per_line) * h);
    image.image->data = data.data();
    const PixelFormat format(visual_.red_mask, visual_.green_mask, visual_.blue_mask);
    for (int y = 0; y < b.height(); ++y) {
        const gdi::Pixel* row = shown_.row(b.top + y) + b.left;
        for (int x = 0; x < b.width(); ++x) XPutPixel(image.image, x, y, format.fromPixel(row[x]));
    }
    // This image holds the box alone, so it is read from its own corner 0, 0.
    XPutImage(display_, window_, gc_, image.image, 0, 0, b.left, b.top, w, h);
}

}  // namespace platform::x11
