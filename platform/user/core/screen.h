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
class WindowTree;

class Screen {
public:
    // Takes the desktop picture and the size from the host, once.
    void ensure(Host& host);
    bool ready() const { return ready_; }
    int width() const { return desktop_.width(); }
    int height() const { return desktop_.height(); }

    // A part of the screen that needs composing again (screen pixels).
    void invalidate(const gdi::Box& box);
    void invalidateAll() { invalidate(gdi::Box{0, 0, width(), height()}); }
    // What the screen shows in `box` now, composed afresh from the
    // desktop picture and the visible windows below `above` (0: all).
    gdi::Surface snapshot(const gdi::Box& box, const WindowTree& windows, HWND above = 0) const;
    // The same into `into`, which is as large as the box.
    void snapshotInto(const gdi::Box& box, const WindowTree& windows, gdi::Surface& into) const;

    // Composes what changed and hands it to the host. The highest window
    // that covers the whole screen is the screen wherever no window above
    // it lies: there its surface goes to the host as it is, and only the
    // rest is composed. A host that shows windows apart gets each visible
    // top-level window with its own changes instead, and `active`.
    void present(Host& host, WindowTree& windows, HWND active);
    const gdi::Surface& desktop() const { return desktop_; }
    void reset() { *this = Screen(); }

private:
    void presentApart(Host& host, WindowTree& windows, HWND active);
    void compose(const gdi::Box& box, const WindowTree& windows, gdi::Surface& into, int intoX, int intoY,
                 HWND above) const;

    bool ready_ = false;
    gdi::Surface desktop_;
    // The composed picture, kept only while some part of the screen is not
    // shown straight from a window's surface or the desktop picture. Over a
    // window whose surface the host shows as it is, only the parts under
    // other windows are composed: then it is stale for the whole screen.
    bool composedStale_ = false;
    gdi::Surface composed_;
    gdi::DirtyBoxes dirty_;
};

}  // namespace platform
