// The signals that ask the process to end (SIGTERM, SIGINT, SIGHUP), read
// from a descriptor instead of interrupting whatever runs, for as long as
// the object lives.
#pragma once

#include <signal.h>

namespace platform::x11 {

class EndRequests {
public:
    EndRequests();
    ~EndRequests();
    EndRequests(const EndRequests&) = delete;
    EndRequests& operator=(const EndRequests&) = delete;
    int fd() const { return fd_; }
    bool ok() const { return fd_ >= 0; }
    // Takes one request that came; false when none is there.
    bool take();

private:
    int fd_ = -1;
    sigset_t previous_{};
};

}  // namespace platform::x11
