#include "platform/host/x11/x11_shared_image.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/host/x11/x11_error_trap.h"
#include "platform/host/x11/x11_pixels.h"

namespace platform::x11 {

namespace {

// Our mapping of the shared memory, let go with its last holder: the image
// or a surface lent from it.
struct Mapping {
    Mapping() = default;
    ~Mapping() {
        if (address) shmdt(address);
    }
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;
    void* address = nullptr;
};

}  // namespace

struct SharedImage::Parts {
    std::shared_ptr<Mapping> mapping = std::make_shared<Mapping>();
    XShmSegmentInfo segment{};
    Visual* visual = nullptr;
    int depth = 0;
    XImage* image = nullptr;
    Pixmap pixmap = 0;        // the image as a pixmap of the server, when it offers them
    bool background = false;  // the pixmap is the window's background
    // Showing the image cuts each request to the boxes shown; what is put
    // through the connection has a context of its own, never cut.
    GC gc = nullptr;
    GC putGc = nullptr;
    bool attached = false;
    std::vector<XRectangle> rectangles;
};

namespace {

// What the root window is read in at a time.
constexpr int kReadBandBytes = 1 << 20;

XRectangle ToRectangle(const gdi::Box& b) {
    return XRectangle{static_cast<short>(b.left), static_cast<short>(b.top), static_cast<unsigned short>(b.width()),
                      static_cast<unsigned short>(b.height())};
}

}  // namespace

std::unique_ptr<SharedImage> SharedImage::Create(Display* display, unsigned long window, int width, int height,
                                                 bool background, std::string& reason) {
    if (!XShmQueryExtension(display)) {
        reason = "the X server offers no shared memory";
        return nullptr;
    }
    XWindowAttributes attributes{};
    // Direct colour counts: SDL gives such a window colour maps that leave
    // the values as they are.
    if (!XGetWindowAttributes(display, window, &attributes) || !attributes.visual ||
        (attributes.visual->c_class != TrueColor && attributes.visual->c_class != DirectColor)) {
        reason = "the window has no true-colour pixels";
        return nullptr;
    }
    std::unique_ptr<SharedImage> shared(new SharedImage());
    shared->display_ = display;
    shared->window_ = window;
    shared->width_ = width;
    shared->height_ = height;
    shared->parts_ = std::make_unique<Parts>();
    Parts& parts = *shared->parts_;
    parts.visual = attributes.visual;
    parts.depth = attributes.depth;
    parts.image = XShmCreateImage(display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap, nullptr,
                                  &parts.segment, static_cast<unsigned>(width), static_cast<unsigned>(height));
    // Our pixels as they are, rows without padding.
    if (!parts.image || !IsNativeFormat(*parts.image) || parts.image->bytes_per_line != width * 4) {
        reason = "the window's pixels are not 32-bit true colour";
        return nullptr;
    }
    // Only this user may reach the segment; it is marked for removal as soon
    // as the server holds it, so that it goes with the last one to let go.
    parts.segment.shmid =
        shmget(IPC_PRIVATE, static_cast<size_t>(parts.image->bytes_per_line) * height, IPC_CREAT | 0600);
    if (parts.segment.shmid < 0) {
        reason = std::string("no shared memory for the screen: ") + std::strerror(errno);
        return nullptr;
    }
    void* memory = shmat(parts.segment.shmid, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1)) {
        shmctl(parts.segment.shmid, IPC_RMID, nullptr);
        reason = std::string("cannot map the shared memory: ") + std::strerror(errno);
        return nullptr;
    }
    parts.mapping->address = memory;
    parts.segment.shmaddr = parts.image->data = static_cast<char*>(memory);
    parts.segment.readOnly = False;
    {
        // A server on another machine cannot reach the segment.
        ErrorTrap trap;
        parts.attached = XShmAttach(display, &parts.segment) && !trap.failed(display);
        shmctl(parts.segment.shmid, IPC_RMID, nullptr);
        if (!parts.attached) {
            reason = "the X server cannot share memory with us";
            return nullptr;
        }
        int major = 0, minor = 0;
        Bool pixmaps = False;
        if (XShmQueryVersion(display, &major, &minor, &pixmaps) && pixmaps && XShmPixmapFormat(display) == ZPixmap) {
            parts.pixmap =
                XShmCreatePixmap(display, window, parts.image->data, &parts.segment, static_cast<unsigned>(width),
                                 static_cast<unsigned>(height), static_cast<unsigned>(attributes.depth));
            if (trap.failed(display)) parts.pixmap = 0;
        }
    }
    if (background) shared->becomeBackground();
    XGCValues values{};
    values.graphics_exposures = False;
    parts.gc = XCreateGC(display, window, GCGraphicsExposures, &values);
    parts.putGc = XCreateGC(display, window, GCGraphicsExposures, &values);
    shared->pixels_ = reinterpret_cast<uint32_t*>(parts.image->data);
    return shared;
}

SharedImage::~SharedImage() {
    if (!parts_) return;
    Parts& parts = *parts_;
    if (display_) {
        if (parts.background) XSetWindowBackgroundPixmap(display_, window_, None);
        if (parts.gc) XFreeGC(display_, parts.gc);
        if (parts.putGc) XFreeGC(display_, parts.putGc);
        if (parts.pixmap) XFreePixmap(display_, parts.pixmap);
        if (parts.attached) XShmDetach(display_, &parts.segment);
        XSync(display_, False);
    }
    if (parts.image) {
        parts.image->data = nullptr;  // the segment is not Xlib's to free
        XDestroyImage(parts.image);
    }
}

void SharedImage::becomeBackground() {
    Parts& parts = *parts_;
    if (!parts.pixmap || parts.background) return;
    XSetWindowBackgroundPixmap(display_, window_, parts.pixmap);
    parts.background = true;
}

const char* SharedImage::way() const { return parts_->pixmap ? "pixmap" : "image"; }

gdi::Surface SharedImage::lend() {
    if (lent()) return {};
    auto keeper = std::make_shared<std::shared_ptr<Mapping>>(parts_->mapping);
    lent_ = keeper;
    return gdi::Surface(width_, height_, pixels_, std::move(keeper));
}

void SharedImage::awaitShown() {
    if (!showing_) return;
    XSync(display_, False);
    showing_ = false;
}

bool SharedImage::readRoot(int left, int top) {
    awaitShown();
    ErrorTrap trap;
    // Band by band: between two, the server answers its other clients,
    // which a whole large screen would keep waiting.
    XImage& image = *parts_->image;
    char* const data = image.data;
    const int height = image.height;
    const int rows = std::max(1, kReadBandBytes / image.bytes_per_line);
    bool read = true;
    for (int y = 0; read && y < height; y += rows) {
        image.data = data + static_cast<size_t>(y) * static_cast<size_t>(image.bytes_per_line);
        image.height = std::min(rows, height - y);
        read = XShmGetImage(display_, DefaultRootWindow(display_), &image, left, top + y, AllPlanes);
    }
    image.data = data;
    image.height = height;
    return read && !trap.failed(display_);
}

void SharedImage::copyFrom(const gdi::Surface& surface, const std::vector<gdi::Box>& boxes) {
    awaitShown();
    for (const gdi::Box& b : boxes)
        for (int y = b.top; y < b.bottom; ++y)
            std::memcpy(row(y) + b.left, surface.row(y) + b.left, static_cast<size_t>(b.width()) * 4);
}

void SharedImage::put(const gdi::Surface& surface, const std::vector<gdi::Box>& boxes) {
    BorrowedImage header(display_, *parts_->visual, parts_->depth,
                         reinterpret_cast<char*>(const_cast<gdi::Pixel*>(surface.row(0))), surface.width(),
                         surface.height(), surface.width() * 4);
    if (!header.image) return;
    for (const gdi::Box& b : boxes)
        XPutImage(display_, window_, parts_->putGc, header.image, b.left, b.top, b.left, b.top,
                  static_cast<unsigned>(b.width()), static_cast<unsigned>(b.height()));
    XFlush(display_);
}

void SharedImage::take(const gdi::Surface& screen, const std::vector<gdi::Box>& boxes) {
    const gdi::Box inside{0, 0, std::min(screen.width(), width_), std::min(screen.height(), height_)};
    std::vector<gdi::Box> cut;
    for (const gdi::Box& b : boxes)
        if (gdi::Box c = gdi::Intersect(b, inside); !c.empty()) cut.push_back(c);
    if (screen.row(0) == row(0)) {  // the lent surface: there already
        taken_.insert(taken_.end(), cut.begin(), cut.end());
        return;
    }
    if (lent()) {
        // The image holds the lent surface's pixels: others go through the
        // connection.
        put(screen, cut);
        return;
    }
    copyFrom(screen, cut);
    taken_.insert(taken_.end(), cut.begin(), cut.end());
}

void SharedImage::showTaken() {
    if (taken_.empty()) return;
    request(taken_);
    taken_.clear();
    // No wait for the server, lent or not. The lent surface is drawn on
    // without asking, so a copy the server makes late can show a later
    // frame's pixels in this frame's boxes; but whatever changes in the
    // image is in the next show's boxes and copied again, so the window
    // always ends up showing the last frame. A wait here would cost a second
    // wake-up of the program and a reply from the server on every frame.
    XFlush(display_);
    showing_ = true;
}

void SharedImage::show(const std::vector<gdi::Box>& boxes) {
    request(boxes);
    XFlush(display_);
    showing_ = true;
}

void SharedImage::request(const std::vector<gdi::Box>& boxes) {
    Parts& parts = *parts_;
    const gdi::Box whole{0, 0, width_, height_};
    if (parts.pixmap) {
        // One copy inside the server, cut to the boxes.
        gdi::Box bounds;
        parts.rectangles.clear();
        for (const gdi::Box& b : boxes) {
            parts.rectangles.push_back(ToRectangle(b));
            bounds = gdi::Union(bounds, b);
        }
        if (boxes.empty()) {
            bounds = whole;
            XSetClipMask(display_, parts.gc, None);
        } else {
            XSetClipRectangles(display_, parts.gc, 0, 0, parts.rectangles.data(),
                               static_cast<int>(parts.rectangles.size()), Unsorted);
        }
        XCopyArea(display_, parts.pixmap, window_, parts.gc, bounds.left, bounds.top,
                  static_cast<unsigned>(bounds.width()), static_cast<unsigned>(bounds.height()), bounds.left,
                  bounds.top);
    } else if (boxes.empty()) {
        XShmPutImage(display_, window_, parts.gc, parts.image, 0, 0, 0, 0, static_cast<unsigned>(width_),
                     static_cast<unsigned>(height_), False);
    } else {
        for (const gdi::Box& b : boxes)
            XShmPutImage(display_, window_, parts.gc, parts.image, b.left, b.top, b.left, b.top,
                         static_cast<unsigned>(b.width()), static_cast<unsigned>(b.height()), False);
    }
}

}  // namespace platform::x11
