// Gets the screen's pixels into an existing X window (the one xscreensaver
// gives a hack): only the changed rectangles go to the server, and a part
// the window system lost is sent again from the last picture.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <vector>

#include "platform/gdi/canvas.h"
#include "platform/gdi/surface.h"

namespace platform::x11 {

class WindowPresenter {
public:
    WindowPresenter(Display* d, Window window, const Visual& visual, int depth);
    ~WindowPresenter();
    WindowPresenter(const WindowPresenter&) = delete;
    WindowPresenter& operator=(const WindowPresenter&) = delete;

    // Sends the changed boxes of `screen` to the window, cut to its size
    // (`windowWidth` x `windowHeight`).
    void present(const gdi::Surface& screen, const std::vector<gdi::Box>& changed, int windowWidth, int windowHeight);
    // Sends a part of the last picture again.
    void refresh(const gdi::Box& box);

private:
    void send(const gdi::Box& box);

    Display* display_;
    Window window_;
    const Visual& visual_;
    int depth_;
    GC gc_;
    bool native_ = false;  // the server takes our pixels as they are
    gdi::Surface shown_;   // what the window shows
    gdi::Box windowBox_;
};

}  // namespace platform::x11
