#include "platform/host/x11/x11_screen_host.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/host/builtin_picture.h"
#include "platform/host/present_boxes.h"
#include "platform/host/x11/x11_compositing.h"
#include "platform/host/x11/x11_image_picture.h"
#include "platform/host/x11/x11_keys.h"
#include "platform/host/x11/x11_screen_density.h"
#include "platform/host/x11/x11_screenshot.h"
#include "platform/host/x11/x11_session.h"
#include "platform/host/x11/x11_shared_image.h"
#include "platform/host/x11/x11_window_presenter.h"

namespace platform {

namespace {

constexpr int kMaxSide = 16384;
// A grab another program holds is tried again this often while waiting,
// this many times (two seconds in all).
constexpr int kGrabRetryMs = 20;
constexpr int kGrabTries = 100;

constexpr long kInputMask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            ExposureMask | FocusChangeMask;

bool Reached(uint32_t now, uint32_t when) { return static_cast<int32_t>(now - when) >= 0; }

// The platform's button of an X one (0 left, 1 right, 2 middle); none for
// the wheel and the others.
std::optional<int> ButtonOf(unsigned button) {
    switch (button) {
    case Button1:
        return 0;
    case Button2:
        return 2;
    case Button3:
        return 1;
    default:
        return std::nullopt;
    }
}

void SetModifiers(InputEvent& in, unsigned state) {
    in.shift = state & ShiftMask;
    in.control = state & ControlMask;
    in.alt = state & Mod1Mask;
}

}  // namespace

X11ScreenHost::X11ScreenHost() : start_(std::chrono::steady_clock::now()) {}

X11ScreenHost::~X11ScreenHost() {
    if (x_ && window_) {
        Display* d = x_->display();
        // Off the screen first, and only then the rest put away.
        leave();
        shared_.reset();
        presenter_.reset();
        XDestroyWindow(d, window_);
        if (blankCursor_) XFreeCursor(d, blankCursor_);
    }
    x_.reset();
}

void X11ScreenHost::leave() {
    if (left_ || !window_) return;
    left_ = true;
    // A server that has gone ends the process as any other call would.
    if (x_->connection().closedByServer()) x11::EndForLostConnection();
    Display* d = x_->display();
    XUnmapWindow(d, window_);
    if (keyboardGrabbed_) XUngrabKeyboard(d, CurrentTime);
    if (pointerGrabbed_) XUngrabPointer(d, CurrentTime);
    keyboardGrabbed_ = pointerGrabbed_ = false;
    XFlush(d);
}

std::unique_ptr<X11ScreenHost> X11ScreenHost::Create(const X11ScreenHostOptions& options, std::string& error) {
    std::unique_ptr<X11ScreenHost> host(new X11ScreenHost());
    host->x_ = x11::Session::Open(error);
    if (!host->x_) return nullptr;
    Display* d = host->x_->display();
    // The root window is the whole X screen: every monitor.
    host->width_ = std::clamp(DisplayWidth(d, DefaultScreen(d)), 1, kMaxSide);
    host->height_ = std::clamp(DisplayHeight(d, DefaultScreen(d)), 1, kMaxSide);
    if (!host->makeWindow(options.title, error)) return nullptr;

    // A Wayland desktop's X server shows nothing of the desktop.
    const char* session = std::getenv("XDG_SESSION_TYPE");
    const bool wayland = session && std::strcmp(session, "wayland") == 0;
    const bool fromScreen = options.desktopImage.empty() && !wayland;
    // Where no compositing manager draws the screen, the window is shown
    // at once over the desktop, which it shows as it was: its pixels are
    // what the screen showed, until the desktop is read and it is drawn
    // from the image. Elsewhere the desktop is read into the image first,
    // and the window shows it from its background when it maps.
    const bool overScreen = fromScreen && !x11::CompositingManagerRuns(d);
    if (overScreen) host->showOverScreen();
    host->dialogScale_ = x11::DialogScaleOf(d);
    host->shareImage(!overScreen);

    const int w = host->width_, h = host->height_;
    if (!options.desktopImage.empty()) {
        auto picture = ReadDesktopPicture(options.desktopImage, error);
        if (!picture) return nullptr;
        host->desktop_ = FitPicture(std::move(*picture), w, h);
    } else if (fromScreen && host->shared_ && host->shared_->readRoot(0, 0)) {
        host->pictureInImage_ = true;
    } else {
        std::string reason;
        std::optional<gdi::Surface> shot;
        if (fromScreen) shot = x11::CaptureRootWindow("", gdi::Box{0, 0, w, h}, reason);
        host->desktop_ = shot ? FitPicture(std::move(*shot), w, h) : BuiltInDesktopPicture(w, h);
    }
    if (host->shared_ && !host->pictureInImage_) host->shared_->copyFrom(host->desktop_, {gdi::Box{0, 0, w, h}});
    if (host->shared_) host->shared_->becomeBackground();
    host->calendar_ = HostCalendar(options.calendarStart, host->milliseconds());
    // With the picture as its background the window shows it from the
    // start; a window sent its pixels shows with the first present.
    if (host->shared_ && !host->shown_) host->show();
    return host;
}

bool X11ScreenHost::makeWindow(const std::string& title, std::string& error) {
    Display* d = x_->display();
    const int screen = DefaultScreen(d);
    Visual* visual = DefaultVisual(d, screen);
    if (visual->c_class != TrueColor && visual->c_class != DirectColor) {
        error = "the X display does not use true colour";
        return false;
    }
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixmap = None;
    attributes.border_pixel = 0;
    attributes.event_mask = kInputMask;
    window_ = XCreateWindow(d, RootWindow(d, screen), 0, 0, static_cast<unsigned>(width_),
                            static_cast<unsigned>(height_), 0, DefaultDepth(d, screen), InputOutput, visual,
                            CWOverrideRedirect | CWBackPixmap | CWBorderPixel | CWEventMask, &attributes);
    if (!window_) {
        error = "cannot open a window";
        return false;
    }
    XStoreName(d, window_, title.c_str());
    XClassHint hint{const_cast<char*>("velkaris"), const_cast<char*>("Velkaris")};
    XSetClassHint(d, window_, &hint);
    // Whose window it is, for the desktop's tools.
    const long pid = static_cast<long>(::getpid());
    XChangeProperty(d, window_, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    // A key held down repeats as presses alone, without a release between.
    XkbSetDetectableAutoRepeat(d, True, nullptr);
    return true;
}

void X11ScreenHost::shareImage(bool background) {
    Display* d = x_->display();
    const int screen = DefaultScreen(d);
    std::string unshared;
    shared_ = x11::SharedImage::Create(d, window_, width_, height_, background, unshared);
    x_->trap().clear();  // what the server could not share
    if (shared_) {
        path_ = std::string("shared ") + shared_->way();
    } else {
        presenter_ =
            std::make_unique<x11::WindowPresenter>(d, window_, *DefaultVisual(d, screen), DefaultDepth(d, screen));
        path_ = "connection";
    }
}

void X11ScreenHost::showOverScreen() {
    show();
    // The screen as it is drawn into the window: what the window shows is
    // then its own drawing, the same pixels.
    Display* d = x_->display();
    XGCValues values{};
    values.subwindow_mode = IncludeInferiors;
    values.graphics_exposures = False;
    GC gc = XCreateGC(d, window_, GCSubwindowMode | GCGraphicsExposures, &values);
    XCopyArea(d, DefaultRootWindow(d), window_, gc, 0, 0, static_cast<unsigned>(width_), static_cast<unsigned>(height_),
              0, 0);
    XFreeGC(d, gc);
    XFlush(d);
}

void X11ScreenHost::show() {
    Display* d = x_->display();
    XMapRaised(d, window_);
    shown_ = true;
    grab();
    // No window manager gives the keyboard to a window it leaves alone.
    XSetInputFocus(d, window_, RevertToParent, CurrentTime);
    // Where the pointer is, as a first movement over the window: the
    // platform learns the cursor position before the user moves it.
    Window root = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    if (XQueryPointer(d, window_, &root, &child, &rx, &ry, &wx, &wy, &mask) && wx >= 0 && wy >= 0 && wx < width_ &&
        wy < height_) {
        InputEvent move;
        move.kind = InputEvent::Kind::MouseMove;
        move.x = wx;
        move.y = wy;
        SetModifiers(move, mask);
        pending_.push_back(move);
    }
    XFlush(d);
    // Xlib reads its locale files the first time it turns a key into text:
    // done now, while the picture shows, rather than at the key that ends it.
    XKeyEvent probe{};
    probe.type = KeyPress;
    probe.display = d;
    probe.window = window_;
    probe.keycode = static_cast<unsigned>(XKeysymToKeycode(d, XK_space));
    char text[4];
    KeySym keysym = NoSymbol;
    XLookupString(&probe, text, sizeof text, &keysym, nullptr);
}

void X11ScreenHost::grab() {
    Display* d = x_->display();
    if (!keyboardGrabbed_)
        keyboardGrabbed_ = XGrabKeyboard(d, window_, True, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
    if (!pointerGrabbed_)
        pointerGrabbed_ = XGrabPointer(d, window_, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                                       GrabModeAsync, GrabModeAsync, window_, None, CurrentTime) == GrabSuccess;
    ++grabTries_;
}

const char* X11ScreenHost::presentPath() const { return path_.c_str(); }

uint32_t X11ScreenHost::milliseconds() {
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count());
}

int64_t X11ScreenHost::calendarSeconds() { return calendar_.seconds(milliseconds()); }

void X11ScreenHost::takePictureOutOfImage() {
    if (!pictureInImage_) return;
    pictureInImage_ = false;
    desktop_ = x11::PictureOf(*shared_);
}

gdi::Surface X11ScreenHost::desktopPicture() {
    // Copied out of the image after the window showed it: the copy is no
    // longer in the way of the picture reaching the screen.
    takePictureOutOfImage();
    return std::move(desktop_);
}

gdi::Surface X11ScreenHost::displaySurface() {
    if (!shared_) return {};
    // What is drawn on the image goes over the desktop read into it.
    takePictureOutOfImage();
    return shared_->lend();
}

void X11ScreenHost::setPointerVisible(bool visible) {
    Display* d = x_->display();
    if (visible) {
        XUndefineCursor(d, window_);
    } else {
        if (!blankCursor_) {
            const char nothing = 0;
            const Pixmap empty = XCreateBitmapFromData(d, window_, &nothing, 1, 1);
            XColor black{};
            blankCursor_ = XCreatePixmapCursor(d, empty, empty, &black, &black, 0, 0);
            XFreePixmap(d, empty);
        }
        XDefineCursor(d, window_, blankCursor_);
    }
    XFlush(d);
}

void X11ScreenHost::warpPointer(int x, int y) {
    XWarpPointer(x_->display(), None, window_, 0, 0, 0, 0, x, y);
    XFlush(x_->display());
}

void X11ScreenHost::present(const gdi::Surface& screen, const std::vector<gdi::Box>& changed) {
    if (left_) return;
    if (x_->connection().closedByServer()) x11::EndForLostConnection();
    const bool first = !shown_;
    if (first) show();
    const std::vector<gdi::Box> boxes = BoxesToPresent(screen, width_, height_, changed, first);
    if (boxes.empty()) return;
    if (shared_) {
        shared_->take(screen, boxes);
        shared_->showTaken();
    } else {
        presenter_->present(screen, boxes, width_, height_);
    }
}

std::optional<InputEvent> X11ScreenHost::waitForInput(uint32_t deadline) {
    Display* d = x_->display();
    for (;;) {
        const uint32_t before = milliseconds();
        const bool look = x_->connection().timeToLook(before, deadline == kNoDeadline || !Reached(before, deadline));
        if (look && x_->connection().closedByServer()) x11::EndForLostConnection();
        while (XEventsQueued(d, look ? QueuedAfterReading : QueuedAlready) > 0) {
            XEvent event;
            XNextEvent(d, &event);
            translate(event);
        }
        if (quit_) {
            InputEvent quit;
            quit.kind = InputEvent::Kind::Quit;
            return quit;
        }
        if (!pending_.empty()) {
            InputEvent next = pending_.front();
            pending_.pop_front();
            return next;
        }
        const bool grabbing = shown_ && !left_ && (!keyboardGrabbed_ || !pointerGrabbed_) && grabTries_ < kGrabTries;
        if (grabbing) grab();
        const uint32_t now = milliseconds();
        if (deadline != kNoDeadline && Reached(now, deadline)) return std::nullopt;
        int timeout = deadline == kNoDeadline ? -1 : static_cast<int>(deadline - now);
        if (grabbing) timeout = timeout < 0 ? kGrabRetryMs : std::min(timeout, kGrabRetryMs);
        XFlush(d);
        pollfd fds[2] = {{x_->connection().fd(), POLLIN, 0}, {x_->endRequests().fd(), POLLIN, 0}};
        if (::poll(fds, 2, timeout) <= 0) continue;
        if ((fds[1].revents & POLLIN) && x_->endRequests().take()) quit_ = true;
        if (fds[0].revents & (POLLHUP | POLLERR)) x11::EndForLostConnection();
    }
}

void X11ScreenHost::translate(const XEvent& event) {
    InputEvent in;
    switch (event.type) {
    case KeyPress:
    case KeyRelease:
        translateKey(event);
        return;
    case MotionNotify:
        in.kind = InputEvent::Kind::MouseMove;
        in.x = event.xmotion.x_root;
        in.y = event.xmotion.y_root;
        SetModifiers(in, event.xmotion.state);
        pending_.push_back(in);
        return;
    case ButtonPress:
    case ButtonRelease: {
        const auto button = ButtonOf(event.xbutton.button);
        if (!button) return;
        in.kind = event.type == ButtonPress ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
        in.button = *button;
        in.x = event.xbutton.x_root;
        in.y = event.xbutton.y_root;
        SetModifiers(in, event.xbutton.state);
        pending_.push_back(in);
        return;
    }
    case Expose:
        // What the window showed is lost: the platform presents it all again.
        if (shown_ && event.xexpose.count == 0) {
            in.kind = InputEvent::Kind::Exposed;
            pending_.push_back(in);
        }
        return;
    case FocusIn:
    case FocusOut:
        // A grab moving the keyboard (a global key of the desktop, our
        // own grab) and moves inside the window are no change of focus.
        if (event.xfocus.mode == NotifyGrab || event.xfocus.mode == NotifyUngrab) return;
        if (event.xfocus.detail == NotifyInferior || event.xfocus.detail == NotifyPointer) return;
        in.kind = event.type == FocusIn ? InputEvent::Kind::FocusGained : InputEvent::Kind::FocusLost;
        pending_.push_back(in);
        return;
    default:
        return;
    }
}

void X11ScreenHost::translateKey(const XEvent& event) {
    XKeyEvent key = event.xkey;
    const bool down = event.type == KeyPress;
    const unsigned keycode = key.keycode & 0xFF;
    // The symbol without modifiers in the keyboard group in use, and with them.
    const KeySym base =
        XkbKeycodeToKeysym(key.display, static_cast<KeyCode>(keycode), static_cast<int>((key.state >> 13) & 3), 0);
    char text[8] = {};
    KeySym typed = NoSymbol;
    const int length = XLookupString(&key, text, sizeof text, &typed, nullptr);
    InputEvent in;
    in.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    in.virtualKey = x11::VirtualKeyFromX(base, keycode);
    SetModifiers(in, key.state);
    // The state is the one before the key: a modifier counts as held from
    // its own press on.
    switch (base) {
    case XK_Shift_L:
    case XK_Shift_R:
        in.shift = down;
        break;
    case XK_Control_L:
    case XK_Control_R:
        in.control = down;
        break;
    case XK_Alt_L:
    case XK_Alt_R:
        in.alt = down;
        break;
    default:
        break;
    }
    in.repeat = down && keysDown_[keycode];
    keysDown_[keycode] = down;
    if (down && x11::IsDeadKey(typed)) {
        // Its accent goes on the next character; it types none itself.
        deadKey_ = typed;
    } else if (down) {
        in.character =
            x11::CharacterFromX(typed, length == 1 ? text[0] : 0, base, in.shift, in.control, in.alt, deadKey_);
        if (!IsModifierKey(typed)) deadKey_ = 0;
    }
    pending_.push_back(in);
}

}  // namespace platform
