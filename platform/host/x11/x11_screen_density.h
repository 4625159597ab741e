// How much the dialogs grow on an X display: by the density the user set
// for the desktop (Xft.dpi), else by the first monitor's as RandR gives its
// size in millimetres, else none; VELKARIS_SCALE chooses instead.
#pragma once

struct _XDisplay;

namespace platform::x11 {

// The whole factor for the display; a bad VELKARIS_SCALE is told on stderr
// and ignored.
int DialogScaleOf(_XDisplay* display);

}  // namespace platform::x11
