// A picture of a window's size that our process and the X server share
// (MIT-SHM): the pixels a window shows are copied from it inside the server,
// the parts that changed in one request, and the X desktop is read into it
// without passing through the connection.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/canvas.h"
#include "platform/gdi/surface.h"

struct _XDisplay;

namespace platform::x11 {

class SharedImage {
public:
    // An image for `window` on `display`, `width` x `height` pixels as
    // 0x00RRGGBB words. Nothing, with the reason in `reason`, when the server
    // is not on this machine, lacks the extension, or the window's pixels are
    // not of that form; the caller then shows its pixels another way. With
    // `background`, the server paints the window from the image by itself
    // wherever it shows it anew (when it maps, when it was covered): for a
    // window of our own.
    static std::unique_ptr<SharedImage> Create(_XDisplay* display, unsigned long window, int width, int height,
                                               bool background, std::string& reason);
    ~SharedImage();
    SharedImage(const SharedImage&) = delete;
    SharedImage& operator=(const SharedImage&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // Rows top to bottom, `width()` words apart. Written only between shows.
    uint32_t* row(int y) { return pixels_ + static_cast<size_t>(y) * static_cast<size_t>(width_); }
    const uint32_t* row(int y) const { return pixels_ + static_cast<size_t>(y) * static_cast<size_t>(width_); }

    // The image as a surface to draw on, whose pixels stay valid for as
    // long as it lives, even past the image; empty while another one lives.
    gdi::Surface lend();
    bool lent() const { return !lent_.expired(); }

    // Presenting, in two steps: take() takes the boxes of `screen` (cut to
    // the image): nothing to do for the lent surface, a copy into the image
    // for any other; but while the image is lent, another surface's boxes
    // go to the window at once through the connection. showTaken() shows
    // what was taken into the image and returns at once.
    void take(const gdi::Surface& screen, const std::vector<gdi::Box>& boxes);
    void showTaken();

    // Reads the root window's pixels from (left, top) on into the whole
    // image; false when the server refuses (the area leaves the screen).
    // The top byte of each word is as the server left it.
    bool readRoot(int left, int top);
    // The copy of `surface` in the boxes (which lie inside both).
    void copyFrom(const gdi::Surface& surface, const std::vector<gdi::Box>& boxes);
    // Sends the boxes of `surface` (of the image's size) to the window
    // through the connection, leaving the image as it is.
    void put(const gdi::Surface& surface, const std::vector<gdi::Box>& boxes);
    // Shows the boxes of the image in the window, or all of it when
    // `boxes` is empty. Returns at once; the next write to the image waits
    // until the server has taken these pixels.
    void show(const std::vector<gdi::Box>& boxes);
    // Waits until the server has taken the pixels of the last show.
    void awaitShown();
    // Makes the image the window's background (when the server offers
    // shared pixmaps): from then on the server paints the window from it
    // wherever it shows it anew. What the window shows now stays.
    void becomeBackground();
    // Whether the window is copied from a pixmap in one request ("pixmap"),
    // or the image is put box by box ("image").
    const char* way() const;

private:
    SharedImage() = default;
    // Queues the requests that show the boxes (all of the image when
    // empty), without sending them.
    void request(const std::vector<gdi::Box>& boxes);

    _XDisplay* display_ = nullptr;
    unsigned long window_ = 0;
    int width_ = 0;
    int height_ = 0;
    struct Parts;
    std::unique_ptr<Parts> parts_;
    uint32_t* pixels_ = nullptr;
    bool showing_ = false;         // a show the server may not have finished
    std::weak_ptr<void> lent_;     // what the lent surface keeps
    std::vector<gdi::Box> taken_;  // to show from the image
};

}  // namespace platform::x11
