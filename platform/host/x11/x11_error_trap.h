// Xlib reports a failed request through a process-wide handler whose default
// ends the program. While a trap is set, a failure is only noted, and the
// trap says whether one came.
#pragma once

#include <X11/Xlib.h>

namespace platform::x11 {

class ErrorTrap {
public:
    ErrorTrap();
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Whether a request failed since the trap was set or last cleared; waits
    // for the server to answer every request sent so far.
    bool failed(Display* d) const;
    // Whether one came among the answers read so far, without waiting.
    bool failedSoFar() const;
    void clear();

private:
    int (*previous_)(Display*, XErrorEvent*);
};

}  // namespace platform::x11
