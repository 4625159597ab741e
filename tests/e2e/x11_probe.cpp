/*
 * Sets up, watches and compares what an X display shows. Most functions open a connection of their
 * own through Open, send their requests and sync before they return, so nothing is shared between
 * calls but the process-wide Xlib error handler. ShowWindow and HoldCompositingSelection differ:
 * they report through a callback and then keep their connection open without returning.
 * DifferenceBounds works on two pictures alone and needs no display.
 */
#include "tests/e2e/x11_probe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>
#include <stdexcept>

#include "platform/host/x11/x11_screenshot.h"
#include "tests/e2e/eventually.h"

namespace e2e {

namespace {

struct DisplayCloser {
    void operator()(Display* d) const { XCloseDisplay(d); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// The returned pointer owns the connection and closes it when it goes out of scope, also when a
// caller throws.
DisplayPtr Open(const std::string& display) {
    DisplayPtr d(XOpenDisplay(display.c_str()));
    if (!d) throw std::runtime_error("cannot open the X display " + display);
    return d;
}

}  // namespace

Surface Screenshot(const std::string& display) {
    std::string error;
    auto shot = platform::x11::CaptureRootWindow(display, Box{}, error);
    if (!shot) throw std::runtime_error(error);
    return std::move(*shot);
}

void SetRootPicture(const std::string& display, const Surface& picture) {
    DisplayPtr d = Open(display);
    const int screen = DefaultScreen(d.get());
    const Window root = RootWindow(d.get(), screen);
    const unsigned depth = static_cast<unsigned>(DefaultDepth(d.get(), screen));
    // The pixels are passed on as 32-bit 0xRRGGBB values without conversion, which fits a depth of
    // 24.
    if (depth != 24) throw std::runtime_error("the test X server has no 24-bit screen");
    Pixmap pixmap = XCreatePixmap(d.get(), root, static_cast<unsigned>(picture.width()),
                                  static_cast<unsigned>(picture.height()), depth);
    // XImage does not own the pixels here: XDestroyImage is not called on it.
    XImage* image = XCreateImage(d.get(), DefaultVisual(d.get(), screen), depth, ZPixmap, 0,
                                 reinterpret_cast<char*>(const_cast<uint32_t*>(picture.pixels().data())),
                                 static_cast<unsigned>(picture.width()), static_cast<unsigned>(picture.height()), 32,
                                 picture.width() * 4);
    if (!image) throw std::runtime_error("cannot make an X image");
    // Names the byte order of the pixels in memory, blue first, so that Xlib can swap them if the
    // server wants another order.
    image->byte_order = LSBFirst;
    GC gc = XCreateGC(d.get(), pixmap, 0, nullptr);
    XPutImage(d.get(), pixmap, gc, image, 0, 0, 0, 0, static_cast<unsigned>(picture.width()),
              static_cast<unsigned>(picture.height()));
    // The pixels belong to `picture`. XDestroyImage would free whatever data points to, so it is
    // cleared first and only the image structure goes.
    image->data = nullptr;
    XDestroyImage(image);
    XFreeGC(d.get(), gc);
    // The server repeats the pixmap as the root's background, and clearing the root paints it at
    // once. The server keeps the contents as long as the background uses them, so the pixmap's id
    // can be freed right after.
    XSetWindowBackgroundPixmap(d.get(), root, pixmap);
    XClearWindow(d.get(), root);
    XFreePixmap(d.get(), pixmap);
    XSync(d.get(), False);
}

void FillRoot(const std::string& display, const Box& box, unsigned long pixel) {
    DisplayPtr d = Open(display);
    const Window root = DefaultRootWindow(d.get());
    GC gc = XCreateGC(d.get(), root, 0, nullptr);
    // By default drawing on the root is clipped by its child windows; this mode draws over them
    // too, so the box is filled whatever windows lie there.
    XSetSubwindowMode(d.get(), gc, IncludeInferiors);
    XSetForeground(d.get(), gc, pixel);
    XFillRectangle(d.get(), root, gc, box.left, box.top, static_cast<unsigned>(box.width()),
                   static_cast<unsigned>(box.height()));
    XFreeGC(d.get(), gc);
    XSync(d.get(), False);
}

void SetResources(const std::string& display, const std::string& resources) {
    DisplayPtr d = Open(display);
    const Window root = DefaultRootWindow(d.get());
    // An empty string removes the property rather than leaving an empty one. Xlib clients read it
    // as they connect, so it has to be set before the program that should see it starts.
    if (resources.empty()) {
        XDeleteProperty(d.get(), root, XA_RESOURCE_MANAGER);
    } else {
        XChangeProperty(d.get(), root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(resources.data()), static_cast<int>(resources.size()));
    }
    XSync(d.get(), False);
}

void AddKeys(const std::string& display, const std::vector<std::string>& keysyms) {
    DisplayPtr d = Open(display);
    int low = 0, high = 0;
    XDisplayKeycodes(d.get(), &low, &high);
    int perCode = 0;
    KeySym* map = XGetKeyboardMapping(d.get(), static_cast<KeyCode>(low), high - low + 1, &perCode);
    if (!map) throw std::runtime_error("cannot read the keyboard map");
    size_t next = 0;
    // Goes from the highest code down and takes only codes with no keysym in any column, so
    // existing keys keep their meaning. The map is read once, but a code bound here is not visited
    // again.
    for (int code = high; code >= low && next < keysyms.size(); --code) {
        // Each code has perCode entries in the map: with low 8 and perCode 7, code 10 starts at
        // entry 14.
        const KeySym* row = map + static_cast<ptrdiff_t>(code - low) * perCode;
        bool unused = true;
        for (int i = 0; i < perCode; ++i) unused = unused && row[i] == NoSymbol;
        if (!unused) continue;
        KeySym sym = XStringToKeysym(keysyms[next].c_str());
        if (sym == NoSymbol) throw std::runtime_error("no keysym " + keysyms[next]);
        // The same keysym with and without Shift, so the state of Shift does not change what the
        // key gives.
        KeySym both[2] = {sym, sym};
        XChangeKeyboardMapping(d.get(), code, 2, both, 1);
        ++next;
    }
    XFree(map);
    XSync(d.get(), False);
    // Checked after the sync, so the keys that did find a code stay mapped when this throws.
    if (next < keysyms.size()) throw std::runtime_error("no unused key codes left");
}

namespace {

// The viewable top-level windows of the display, bottom first. A window can
// go between listing it and asking about it: such an error is no failure
// here (Xlib's default handler would end the program).
std::vector<Box> ViewableWindows(Display* d) {
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const Window root = DefaultRootWindow(d);
    std::vector<Box> found;
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, root, &rootReturn, &parent, &children, &count)) return found;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a{};
        // InputOnly windows are left out because they show nothing. The position is that of the
        // border's outer corner while the width excludes the border, so x 10, width 100 and border
        // 2 give a right edge of 114.
        if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable && a.c_class == InputOutput)
            found.push_back(Box{a.x, a.y, a.x + a.width + 2 * a.border_width, a.y + a.height + 2 * a.border_width});
    }
    if (children) XFree(children);
    return found;
}

}  // namespace

bool WaitForWindow(const std::string& display, std::chrono::milliseconds timeout) {
    // One connection serves all the polls, instead of a new one for each.
    DisplayPtr d = Open(display);
    return Eventually([&] { return !ViewableWindows(d.get()).empty(); }, timeout, 5ms);
}

std::vector<Box> TopLevelWindows(const std::string& display) {
    DisplayPtr d = Open(display);
    return ViewableWindows(d.get());
}

// Does not return: the server destroys the window once the connection closes, so the caller needs
// a process or thread to spare. `created` runs after the sync, when the server has handled the
// creation and the mapping.
void ShowWindow(const std::string& display, const Box& box, unsigned long rgb,
                const std::function<void(unsigned long)>& created, bool inputOnly) {
    DisplayPtr d = Open(display);
    XSetWindowAttributes attributes{};
    attributes.background_pixel = rgb;  // the test servers' 24-bit screens take 0xRRGGBB as it is
    attributes.override_redirect = True;
    // An InputOnly window must have depth 0 and may have no background; the server refuses it
    // otherwise. Hence the depth and the value mask both depend on inputOnly.
    const Window window =
        XCreateWindow(d.get(), DefaultRootWindow(d.get()), box.left, box.top, static_cast<unsigned>(box.width()),
                      static_cast<unsigned>(box.height()), 0, inputOnly ? 0 : CopyFromParent,
                      static_cast<unsigned>(inputOnly ? InputOnly : InputOutput), CopyFromParent,
                      (inputOnly ? 0 : CWBackPixel) | CWOverrideRedirect, &attributes);
    XMapWindow(d.get(), window);
    XSync(d.get(), False);
    created(window);
    for (;;) {
        XEvent event;
        XNextEvent(d.get(), &event);
    }
}

void HoldCompositingSelection(const std::string& display, const std::function<void(unsigned long)>& held) {
    DisplayPtr d = Open(display);
    // A selection is owned by a window, so a 1 by 1 one is made and left unmapped. The selection's
    // name ends in the screen number, _NET_WM_CM_S0 for screen 0.
    const Window owner = XCreateSimpleWindow(d.get(), DefaultRootWindow(d.get()), 0, 0, 1, 1, 0, 0, 0);
    const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(d.get()));
    XSetSelectionOwner(d.get(), XInternAtom(d.get(), name.c_str(), False), owner, CurrentTime);
    XSync(d.get(), False);
    held(owner);
    // Waiting for events keeps the connection open; closing it would destroy the owner window and
    // give up the selection.
    for (;;) {
        XEvent event;
        XNextEvent(d.get(), &event);
    }
}

// Compares colour only, ignoring the top byte. Box edges on the right and bottom are exclusive: a
// differing pixel at (3, 4) adds the box 3, 4, 4, 5. Equal pictures give a default Box and a count
// of 0; `count` may be null.
Box DifferenceBounds(const Surface& a, const Surface& b, long* count) {
    if (a.width() != b.width() || a.height() != b.height()) throw std::runtime_error("pictures of different sizes");
    Box box;
    long n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.at(x, y) & 0xFFFFFF) != (b.at(x, y) & 0xFFFFFF)) {
                ++n;
                box = platform::gdi::Union(box, Box{x, y, x + 1, y + 1});
            }
    if (count) *count = n;
    return box;
}

}  // namespace e2e
