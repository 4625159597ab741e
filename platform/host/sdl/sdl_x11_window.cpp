#include "platform/host/sdl/sdl_x11_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <optional>

namespace platform::sdl {

namespace {

struct X11Window {
    Display* display;
    Window window;
};

std::optional<X11Window> X11Of(const Library& sdl, SDL_Window* window) {
    if (!window) return std::nullopt;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!sdl.GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    return X11Window{info.info.x11.display, info.info.x11.window};
}

// _NET_WM_ICON: for each size its width, its height and its pixels, row by
// row, as 32-bit values in Xlib's longs.
std::vector<unsigned long> IconProperty(const std::vector<gdi::Surface>& icons) {
    std::vector<unsigned long> data;
    for (const gdi::Surface& icon : icons) {
        data.push_back(static_cast<unsigned long>(icon.width()));
        data.push_back(static_cast<unsigned long>(icon.height()));
        for (const gdi::Pixel p : icon.pixels()) data.push_back(p);
    }
    return data;
}

}  // namespace

void DescribeWindow(const Library& sdl, SDL_Window* window, SDL_Window* owner, const std::vector<gdi::Surface>& icons) {
    const auto x = X11Of(sdl, window);
    if (!x) return;
    // Xlib only reads the names.
    XClassHint hint{const_cast<char*>(kWindowInstanceName), const_cast<char*>(kWindowClassName)};
    XSetClassHint(x->display, x->window, &hint);

    // A window that belongs to another is a dialog of it for the desktop.
    if (const auto o = X11Of(sdl, owner)) {
        XSetTransientForHint(x->display, x->window, o->window);
        const Atom dialog = XInternAtom(x->display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
        XChangeProperty(x->display, x->window, XInternAtom(x->display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&dialog), 1);
    } else {
        XDeleteProperty(x->display, x->window, XA_WM_TRANSIENT_FOR);
    }

    if (!icons.empty()) {
        const std::vector<unsigned long> data = IconProperty(icons);
        XChangeProperty(x->display, x->window, XInternAtom(x->display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(data.data()),
                        static_cast<int>(data.size()));
    }
}

void ShowWithoutKeyboard(const Library& sdl, SDL_Window* window) {
    const auto x = X11Of(sdl, window);
    if (!x) {
        sdl.ShowWindow(window);
        return;
    }
    // SDL learns from the X server's notice that the window is shown.
    XMapRaised(x->display, x->window);
    XFlush(x->display);
}

}  // namespace platform::sdl
