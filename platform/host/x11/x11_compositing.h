// Whether a compositing manager draws the X screen: then each window's
// pixels are its own, and a window shows nothing of what lay under it.
#pragma once

struct _XDisplay;

namespace platform::x11 {

// True when a compositing manager holds the selection that tells it runs
// for the display's default screen.
bool CompositingManagerRuns(_XDisplay* display);

}  // namespace platform::x11
