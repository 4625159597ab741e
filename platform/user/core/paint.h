// What needs painting: each window keeps the part of its client area to
// paint (one rectangle, the bounds of everything invalidated) and whether
// its background still needs erasing.
#pragma once

#include <functional>

#include "platform/gdi/canvas.h"
#include "platform/types.h"

namespace platform {
class WindowCore;
}

namespace platform::user {

// Adds a part of the client area (client pixels; null for all of it) to
// the window's update area, and the same part of its children.
void Invalidate(WindowCore& core, HWND window, const gdi::Box* part, bool erase);
// Sends WM_NCPAINT, then WM_ERASEBKGND for the pending erase, to the window
// and then its children: what showing a window does at once.
void PaintFrameAndEraseNow(WindowCore& core, HWND window);
// Sends the pending erase of one window, with a context clipped to the
// update area. False when the window's procedure did not erase.
bool EraseIfPending(WindowCore& core, HWND window);
// The first visible window that needs painting (top windows first, a
// parent before its children), among `within` and its children (0: all).
HWND FindWindowToPaint(WindowCore& core, HWND within);
// A device context on the client area, clipped to `part` (client pixels;
// null for the whole client area). 0 when the window cannot be drawn on.
HDC OpenClientDc(WindowCore& core, HWND window, const gdi::Box* part);

// WM_ERASEBKGND and WM_PAINT of a window that the platform draws whole
// itself (a control, the menu, the help window): nothing is erased, as its
// painting covers its client area, and WM_PAINT takes the update area and
// paints it all with `paint`. The message's result.
LRESULT PaintItself(WindowCore& core, HWND window, UINT message, const std::function<void()>& paint);

}  // namespace platform::user
