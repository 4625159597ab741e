/*
 * Swaps in its own Xlib I/O error handler and ignores SIGPIPE while a guard lives, then puts back
 * what it found.
 */
#include "platform/host/x11/x11_lost_connection.h"

#include <X11/Xlib.h>
#include <unistd.h>

namespace platform::x11 {

void EndForLostConnection() {
    static constexpr char kLine[] = "velkaris: the connection to the X display was lost\n";
    // Written unbuffered, since _exit flushes no stdio buffers; the - 1 leaves out the terminating
    // zero.
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, kLine, sizeof kLine - 1);
    ::_exit(1);
}

namespace {

int EndProcess(Display*) { EndForLostConnection(); }

}  // namespace

LostConnectionExit::LostConnectionExit() : previousHandler_(XSetIOErrorHandler(&EndProcess)) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &previousPipe_);
}

LostConnectionExit::~LostConnectionExit() {
    XSetIOErrorHandler(previousHandler_);
    sigaction(SIGPIPE, &previousPipe_, nullptr);
}

}  // namespace platform::x11
