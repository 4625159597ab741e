/*
 * Reads what X clients publish about their windows and returns it as plain data. ClientWindows
 * opens a connection, chooses the list of windows and passes each to Describe, which reads the
 * properties through Property and turns atoms into text with AtomNames. Strings and pixels are
 * copied out, so the results outlive the connection.
 */
#include "tests/e2e/x11_clients.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace e2e {

namespace {

struct DisplayCloser {
    void operator()(Display* d) const { XCloseDisplay(d); }
};

// A property's items of `format` bits (32-bit ones in longs); empty when not set.
template <typename Item>
std::vector<Item> Property(Display* d, Window w, const char* name, Atom type) {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<Item> items;
    // The length counts 32-bit units, so one request covers up to 64 MiB from offset 0. For a
    // property of another type the server sends no items but reports that type, which the
    // comparison rejects.
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 1 << 24, False, type, &actual, &format, &count, &after,
                           &data) == Success &&
        data && actual == type)
        items.assign(reinterpret_cast<Item*>(data), reinterpret_cast<Item*>(data) + count);
    // Xlib can hand back a buffer even when no items were copied, so the free does not depend on
    // the check above.
    if (data) XFree(data);
    return items;
}

std::vector<std::string> AtomNames(Display* d, const std::vector<unsigned long>& atoms) {
    std::vector<std::string> names;
    for (unsigned long atom : atoms) {
        char* name = XGetAtomName(d, atom);
        names.emplace_back(name ? name : "");
        if (name) XFree(name);
    }
    return names;
}

// Needs an error handler that returns, as ClientWindows installs: for a window that has gone the
// reads fail, and the fields other than the id stay empty or zero.
ClientWindow Describe(Display* d, Window w) {
    ClientWindow c;
    c.id = w;
    const auto title = Property<char>(d, w, "_NET_WM_NAME", XInternAtom(d, "UTF8_STRING", False));
    c.title.assign(title.begin(), title.end());
    XClassHint hint{};
    if (XGetClassHint(d, w, &hint)) {
        c.instance = hint.res_name ? hint.res_name : "";
        c.className = hint.res_class ? hint.res_class : "";
        if (hint.res_name) XFree(hint.res_name);
        if (hint.res_class) XFree(hint.res_class);
    }
    Window owner = 0;
    if (XGetTransientForHint(d, w, &owner)) c.transientFor = owner;
    c.types = AtomNames(d, Property<unsigned long>(d, w, "_NET_WM_WINDOW_TYPE", XA_ATOM));
    c.states = AtomNames(d, Property<unsigned long>(d, w, "_NET_WM_STATE", XA_ATOM));
    const auto icon = Property<unsigned long>(d, w, "_NET_WM_ICON", XA_CARDINAL);
    // Icons lie back to back, each as width, height and its pixels. With 2, 2 and four pixels,
    // `at` moves from 0 to 2, the four items left suffice for 2 by 2, and the loop ends at 6. A
    // size that is not positive or exceeds the rest stops the reading; icons already read are
    // kept.
    for (size_t at = 0; at + 2 <= icon.size();) {
        const auto width = static_cast<int>(icon[at]), height = static_cast<int>(icon[at + 1]);
        at += 2;
        if (width <= 0 || height <= 0 || icon.size() - at < static_cast<size_t>(width) * height) break;
        platform::gdi::Surface s(width, height);
        for (auto& p : s.pixels()) p = static_cast<uint32_t>(icon[at++]);
        c.icons.push_back(std::move(s));
    }
    return c;
}

}  // namespace

bool ClientWindow::listed() const {
    const bool skipped = std::find(states.begin(), states.end(), "_NET_WM_STATE_SKIP_TASKBAR") != states.end();
    return transientFor == 0 && !skipped;
}

std::vector<ClientWindow> ClientWindows(const std::string& display) {
    std::unique_ptr<Display, DisplayCloser> d(XOpenDisplay(display.c_str()));
    if (!d) throw std::runtime_error("cannot open the X display " + display);
    // A window can go while it is being looked at.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const Window root = DefaultRootWindow(d.get());
    std::vector<Window> windows;
    // A window manager announces itself with this root property. Its own list is then used, since
    // it may put clients inside frames, and the root's children would be those frames.
    if (!Property<unsigned long>(d.get(), root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty()) {
        for (unsigned long w : Property<unsigned long>(d.get(), root, "_NET_CLIENT_LIST", XA_WINDOW))
            windows.push_back(w);
    } else {
        Window rootReturn = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(d.get(), root, &rootReturn, &parent, &children, &count)) {
            for (unsigned i = 0; i < count; ++i) {
                XWindowAttributes a{};
                if (XGetWindowAttributes(d.get(), children[i], &a) && a.map_state == IsViewable && !a.override_redirect)
                    windows.push_back(children[i]);
            }
            if (children) XFree(children);
        }
    }
    std::vector<ClientWindow> clients;
    for (Window w : windows) clients.push_back(Describe(d.get(), w));
    return clients;
}

}  // namespace e2e
