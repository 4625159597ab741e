/*
 * Blocks the ending signals and reads them from a descriptor, then puts the earlier signal mask
 * back.
 */
#include "platform/host/x11/x11_end_requests.h"

#include <sys/signalfd.h>
#include <unistd.h>

#include <initializer_list>

namespace platform::x11 {

EndRequests::EndRequests() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&set, s);
    // Blocking must come first: an unblocked signal would take its usual action instead of waiting
    // for the descriptor.
    sigprocmask(SIG_BLOCK, &set, &previous_);
    fd_ = signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
}

EndRequests::~EndRequests() {
    if (fd_ >= 0) ::close(fd_);
    sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

bool EndRequests::take() {
    signalfd_siginfo info;
    return fd_ >= 0 && ::read(fd_, &info, sizeof info) > 0;
}

}  // namespace platform::x11
