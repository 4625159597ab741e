#include "platform/host/x11/x11_error_trap.h"

namespace platform::x11 {

namespace {

// Xlib's handler takes no user data, so the note lives with the thread
// that sets the trap.
bool& Failed() {
    thread_local bool failed = false;
    return failed;
}

int Record(Display*, XErrorEvent*) {
    Failed() = true;
    return 0;
}

}  // namespace

ErrorTrap::ErrorTrap() : previous_(XSetErrorHandler(&Record)) { clear(); }

ErrorTrap::~ErrorTrap() { XSetErrorHandler(previous_); }

bool ErrorTrap::failed(Display* d) const {
    XSync(d, False);
    return Failed();
}

bool ErrorTrap::failedSoFar() const { return Failed(); }

void ErrorTrap::clear() { Failed() = false; }

}  // namespace platform::x11
