// The screen: the top-level windows' surfaces composed in z-order over the
// desktop picture. Presenting sends the host only the rectangles that
// changed since the last present.
#pragma once

#include <vector>

#include "platform/gdi/canvas.h"
#include "platform/gdi/dirty_boxes.h"
#include "platform/gdi/surface.h"

namespace platform {

class Host;
class WindowTable;

class Screen {
public:
    // Takes the desktop picture and the size from the host, once.
    void ensure(Host& host);
    bool ready() const { return ready_; }
    int width() const { return desktop_.width(); }
    int height() const { return desktop_.height(); }

    // A part of the screen that needs composing again (screen pixels).
    void invalidate(const gdi::Box& box);
    // What the screen shows in `box` now, composed afresh from the
    // desktop picture and the visible windows below `above` (0: all).
    gdi::Surface snapshot(const gdi::Box& box, const WindowTable& windows, HWND above = 0) const;

    // Composes what changed and hands it to the host. When the top window
    // covers the whole screen, its surface is the screen and goes to the
    // host as it is. A host that shows windows apart gets each visible
    // top-level window with its own changes instead, and `active`.
    void present(Host& host, WindowTable& windows, HWND active);
    const gdi::Surface& desktop() const { return desktop_; }
    void reset() { *this = Screen(); }

private:
    void presentApart(Host& host, WindowTable& windows, HWND active);
    void compose(const gdi::Box& box, const WindowTable& windows, gdi::Surface& into,
                 int intoX, int intoY, HWND above) const;

    bool ready_ = false;
    // The composed picture, made only while no one window covering the
    // whole screen is presented straight from its own surface.
    bool composedStale_ = false;
    gdi::Surface desktop_;
    gdi::Surface composed_;
    gdi::DirtyBoxes dirty_;
};

}  // namespace platform
