// When the X server goes (killed, shut down or reset), Xlib meets the
// broken connection inside whatever call reads or writes next. Its own
// answer is to print a message and call exit(), which runs the program's
// exit handlers and destructors: SDL's teardown of its windows then talks to
// the dead connection again, prints the message again and, for a full-screen
// window, waits for ever. While a guard lives, a broken connection (any of
// the process's, SDL's too) ends the process at once instead, with one line
// and exit code 1, and nothing else is run.
#pragma once

#include <signal.h>

struct _XDisplay;  // Xlib's Display, kept out of the includers' way

namespace platform::x11 {

// Tells the user that the X server has gone, in one line, and ends the
// process with exit code 1 at once: no exit handler or destructor runs,
// for they would talk to the dead connection.
[[noreturn]] void EndForLostConnection();

class LostConnectionExit {
public:
    // Process-wide: Xlib's handler of broken connections, and SIGPIPE ignored
    // (so that a write to the dead connection fails rather than kills).
    LostConnectionExit();
    ~LostConnectionExit();
    LostConnectionExit(const LostConnectionExit&) = delete;
    LostConnectionExit& operator=(const LostConnectionExit&) = delete;

private:
    int (*previousHandler_)(_XDisplay*);
    struct sigaction previousPipe_ {};
};

}  // namespace platform::x11
