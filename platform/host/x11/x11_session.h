// What a host on an X server holds for as long as it lives: the requests to
// end the process (taken from before the connection is made, so that none
// is lost while the host is prepared), the connection, and a trap that
// notes failed requests instead of ending the program.
#pragma once

#include <memory>
#include <string>

#include "platform/host/x11/x11_connection.h"
#include "platform/host/x11/x11_end_requests.h"
#include "platform/host/x11/x11_error_trap.h"

namespace platform::x11 {

class Session {
public:
    // Nothing, with a reason for the user in `error`, when the display of
    // DISPLAY cannot be had.
    static std::unique_ptr<Session> Open(std::string& error);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Display* display() const { return connection_->display(); }
    Connection& connection() { return *connection_; }
    EndRequests& endRequests() { return endRequests_; }
    ErrorTrap& trap() { return *trap_; }

private:
    Session() = default;
    EndRequests endRequests_;
    std::unique_ptr<Connection> connection_;
    std::unique_ptr<ErrorTrap> trap_;
};

}  // namespace platform::x11
