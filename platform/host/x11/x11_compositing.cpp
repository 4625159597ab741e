/*
 * Asks who owns the default screen's compositing selection, _NET_WM_CM_S0 for screen 0; no owner
 * means no compositing manager runs.
 */
#include "platform/host/x11/x11_compositing.h"

#include <X11/Xlib.h>

#include <string>

namespace platform::x11 {

bool CompositingManagerRuns(Display* display) {
    const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display));
    const Atom selection = XInternAtom(display, name.c_str(), False);
    return selection != None && XGetSelectionOwner(display, selection) != None;
}

}  // namespace platform::x11
