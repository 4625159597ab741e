#include "platform/host/x11/x11_window_host.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/host/builtin_picture.h"
#include "platform/host/x11/x11_getimage.h"
#include "platform/host/x11/x11_lost_connection.h"
#include "platform/host/x11/x11_session.h"
#include "platform/host/x11/x11_shared_image.h"
#include "platform/host/x11/x11_window_presenter.h"

namespace platform {

namespace {

// A new window size is taken once the window has kept it this long, so that
// a window being dragged larger does not start a run for every step.
constexpr uint32_t kResizeSettleMs = 250;
// Window sides are held to 1..16384; at the limit a 32-bit picture takes 16384 x 16384 x 4 = 2^30
// bytes, which still fits a signed int.
constexpr int kMaxSide = 16384;

// The signed difference keeps this right when the millisecond count wraps: now 0x10 and when
// 0xFFFFFFF0 differ by 32, so the time is reached. The two must lie less than 2^31 ms (about 24
// days) apart.
bool Reached(uint32_t now, uint32_t when) { return static_cast<int32_t>(now - when) >= 0; }

// The window a desktop keeps over the root window, where hacks draw when
// told to draw on the root; the root itself when there is none.
Window VirtualRoot(Display* d) {
    const Window root = DefaultRootWindow(d);
    const Atom vroot = XInternAtom(d, "__SWM_VROOT", False);
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = root;
    if (XQueryTree(d, root, &rootReturn, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && found == root; ++i) {
            Atom type = None;
            int format = 0;
            unsigned long n = 0, after = 0;
            unsigned char* data = nullptr;
            // Xlib returns 32-bit property items as longs, so the first can be read as a Window
            // even where a long has 64 bits.
            if (XGetWindowProperty(d, children[i], vroot, 0, 1, False, XA_WINDOW, &type, &format, &n, &after, &data) ==
                    Success &&
                type == XA_WINDOW && n == 1 && data)
                found = *reinterpret_cast<Window*>(data);
            if (data) XFree(data);
        }
        if (children) XFree(children);
    }
    return found;
}

}  // namespace

X11WindowHost::X11WindowHost() : start_(std::chrono::steady_clock::now()) {}

// The shared image frees its server resources through the connection, so it has to go before the
// session.
X11WindowHost::~X11WindowHost() {
    shared_.reset();
    presenter_.reset();
    x_.reset();
}

std::unique_ptr<X11WindowHost> X11WindowHost::Create(const X11WindowHostOptions& options, std::string& error) {
    std::unique_ptr<X11WindowHost> host(new X11WindowHost());
    host->x_ = x11::Session::Open(error);
    if (!host->x_) return nullptr;
    Display* d = host->x_->display();
    const Window window = options.window ? static_cast<Window>(options.window) : VirtualRoot(d);
    XWindowAttributes attributes{};
    char id[32];
    std::snprintf(id, sizeof id, "0x%lx", static_cast<unsigned long>(window));
    // A wrong window id raises an X error; the session's trap turns it into a message for the
    // user.
    if (!XGetWindowAttributes(d, window, &attributes) || host->x_->trap().failed(d)) {
        error = std::string("there is no X window ") + id + " to draw into";
        return nullptr;
    }
    if (attributes.c_class == InputOnly) {
        error = std::string("the X window ") + id + " is an input-only window, which cannot be drawn into";
        return nullptr;
    }
    if (attributes.visual->c_class != TrueColor && attributes.visual->c_class != DirectColor) {
        error = "the X window does not use true colour";
        return nullptr;
    }
    // Its size and its end, and when it needs drawing again. Nothing else:
    // its owner has the input.
    XSelectInput(d, window, StructureNotifyMask | ExposureMask);
    // XSelectInput has no reply, so a refusal shows up only as a trapped error.
    if (host->x_->trap().failed(d)) {
        error = "cannot watch the X window";
        return nullptr;
    }
    host->window_ = window;
    host->width_ = std::clamp(attributes.width, 1, kMaxSide);
    host->height_ = std::clamp(attributes.height, 1, kMaxSide);
    host->calendar_ = HostCalendar(options.calendarStart, 0);
    // Needs window_, width_ and height_ as set just above.
    host->makePresenter();

    // A named picture that cannot be read is an error, while a failed grab just leaves picture_
    // empty, and desktopPicture then falls back on the built-in one.
    if (!options.desktopImage.empty()) {
        auto picture = ReadDesktopPicture(options.desktopImage, error);
        if (!picture) return nullptr;
        host->picture_ = std::move(*picture);
    } else {
        bool cancelled = false;
        auto picture = x11::GrabImageForWindow(d, window, host->width_, host->height_, x11::FindImageHelper(),
                                               options.imageHelperTimeout, host->x_->endRequests().fd(), cancelled);
        if (picture) host->picture_ = std::move(*picture);
        host->x_->trap().clear();
        // An end request that came meanwhile is still there to be read.
    }
    return host;
}

uint32_t X11WindowHost::milliseconds() {
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count());
}

int64_t X11WindowHost::calendarSeconds() { return calendar_.seconds(milliseconds()); }

// The picture is kept at the size it was read and fitted anew on each call, so a call after
// takeNewSize gives one of the new size.
gdi::Surface X11WindowHost::desktopPicture() {
    if (picture_.width() == 0) return BuiltInDesktopPicture(width_, height_);
    return FitPicture(picture_, width_, height_);
}

// Tries the shared image first and falls back on the WindowPresenter. When it replaces an image
// after a resize, surfaces lent from the old one stay valid, as they hold its mapping themselves.
void X11WindowHost::makePresenter() {
    Display* d = x_->display();
    std::string unshared;
    shared_ = x11::SharedImage::Create(d, window_, width_, height_, false, unshared);
    x_->trap().clear();  // what the server could not share
    if (shared_) {
        presenter_.reset();
        return;
    }
    XWindowAttributes attributes{};
    if (!presenter_ && XGetWindowAttributes(d, window_, &attributes))
        presenter_ = std::make_unique<x11::WindowPresenter>(d, window_, *attributes.visual, attributes.depth);
    x_->trap().clear();
}

// Empty when there is no shared image or an earlier lent surface still lives; the caller then
// draws on a surface of its own.
gdi::Surface X11WindowHost::displaySurface() { return shared_ ? shared_->lend() : gdi::Surface(); }

bool X11WindowHost::takeNewSize() {
    if (end_ != End::Resized || !newSize_) return false;
    width_ = newSize_->first;
    height_ = newSize_->second;
    newSize_.reset();
    end_ = End::Running;
    // Only the shared image is tied to a size; the WindowPresenter is told the size with each
    // frame.
    if (shared_) makePresenter();
    return true;
}

// Drawing into a destroyed window fails without a reply, so a noted error is followed up by asking
// whether the window still exists; other errors are dropped.
void X11WindowHost::checkWindow() {
    if (!x_->trap().failedSoFar() || end_ != End::Running) return;
    // An old error left in the trap would make the question below look failed and a living window
    // look gone.
    x_->trap().clear();
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(x_->display(), window_, &attributes) || x_->trap().failed(x_->display()))
        end_ = End::WindowGone;
    x_->trap().clear();
}

// With `look`, events are also read from the socket; without it, just those Xlib has already
// queued are handled.
void X11WindowHost::handleEvents(bool look) {
    Display* d = x_->display();
    while (end_ == End::Running && XEventsQueued(d, look ? QueuedAfterReading : QueuedAlready) > 0) {
        XEvent event;
        XNextEvent(d, &event);
        switch (event.type) {
        case DestroyNotify:
            if (event.xdestroywindow.window != window_) break;
            // A server shutting down destroys its windows before it closes
            // this connection: one round trip tells that from a window that
            // its owner closed (a lost connection ends the process here).
            XSync(d, False);
            end_ = End::WindowGone;
            break;
        case ConfigureNotify: {
            if (event.xconfigure.window != window_) break;
            const int w = std::clamp(event.xconfigure.width, 1, kMaxSide);
            const int h = std::clamp(event.xconfigure.height, 1, kMaxSide);
            // With an 800 x 600 window, a change to 1000 x 700 starts the settling time, a mere
            // move at that size leaves it running, and a return to 800 x 600 calls the resize off.
            if (w == width_ && h == height_) {
                newSize_.reset();
            } else if (!newSize_ || newSize_->first != w || newSize_->second != h) {
                newSize_ = std::make_pair(w, h);
                newSizeAt_ = milliseconds();
            }
            break;
        }
        case Expose:
            if (event.xexpose.window != window_) break;
            // The shared image holds the platform's own screen: the
            // platform presents it again. The other way keeps what the
            // window showed.
            if (shared_) exposed_ = true;
            else if (presenter_)
                presenter_->refresh(gdi::Box{event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                                             event.xexpose.y + event.xexpose.height});
            break;
        default:
            break;
        }
    }
    checkWindow();
}

// Events are handled before the deadline is looked at, so a call with a deadline already past
// still notices an end or an exposure. An end goes before an exposure, and both before the
// deadline.
std::optional<InputEvent> X11WindowHost::waitForInput(uint32_t deadline) {
    for (;;) {
        const uint32_t before = milliseconds();
        const bool look = x_->connection().timeToLook(before, deadline == kNoDeadline || !Reached(before, deadline));
        if (end_ == End::Running && look && x_->connection().closedByServer()) x11::EndForLostConnection();
        if (end_ == End::Running) handleEvents(look);
        const uint32_t now = milliseconds();
        // A size last changed at 1000 ms is taken from 1250 ms on.
        if (end_ == End::Running && newSize_ && Reached(now, newSizeAt_ + kResizeSettleMs)) end_ = End::Resized;
        if (end_ != End::Running) {
            InputEvent quit;
            quit.kind = InputEvent::Kind::Quit;
            return quit;
        }
        // Several Expose events handled together give one Exposed event.
        if (exposed_) {
            exposed_ = false;
            InputEvent exposed;
            exposed.kind = InputEvent::Kind::Exposed;
            return exposed;
        }
        if (deadline != kNoDeadline && Reached(now, deadline)) return std::nullopt;

        // Sleeps until the nearer of the deadline and the end of settling, or without limit (-1)
        // when there is neither: a deadline 400 ms away and a size changed 100 ms ago give 150.
        int timeout = -1;
        if (deadline != kNoDeadline) timeout = static_cast<int>(deadline - now);
        if (newSize_) {
            const int settle = std::max(0, static_cast<int>(newSizeAt_ + kResizeSettleMs - now));
            timeout = timeout < 0 ? settle : std::min(timeout, settle);
        }
        // poll does not send what Xlib has buffered, so the last requests would wait out the
        // sleep.
        XFlush(x_->display());
        pollfd fds[2] = {{x_->connection().fd(), POLLIN, 0}, {x_->endRequests().fd(), POLLIN, 0}};
        // A timeout or an interrupting signal goes round again, where the times are checked
        // afresh.
        if (::poll(fds, 2, timeout) <= 0) continue;
        if (fds[1].revents & POLLIN) {
            if (x_->endRequests().take()) end_ = End::Requested;
        }
        if (fds[0].revents & (POLLHUP | POLLERR)) x11::EndForLostConnection();
    }
}

// The window stays mapped with its last picture; only the buffered requests are sent.
void X11WindowHost::leave() {
    if (x_->connection().closedByServer()) x11::EndForLostConnection();
    XFlush(x_->display());
}

void X11WindowHost::present(const gdi::Surface& screen, const std::vector<gdi::Box>& changed) {
    if (end_ != End::Running) return;
    if (x_->connection().closedByServer()) x11::EndForLostConnection();
    // Until a new size is taken, the picture is cut to the window as it is.
    const int w = newSize_ ? newSize_->first : width_;
    const int h = newSize_ ? newSize_->second : height_;
    if (shared_) {
        std::vector<gdi::Box> boxes;
        // In a window shrunk to 800 x 600, the box {700, 500, 900, 650} becomes {700, 500, 800,
        // 600}; boxes wholly outside are dropped.
        for (const gdi::Box& b : changed)
            if (const gdi::Box c = gdi::Intersect(b, gdi::Box{0, 0, w, h}); !c.empty()) boxes.push_back(c);
        shared_->take(screen, boxes);
        shared_->showTaken();
    } else if (presenter_) {
        presenter_->present(screen, changed, w, h);
    }
    // If the window turns out to be gone, end_ is set here and the next waitForInput returns Quit.
    checkWindow();
}

}  // namespace platform
