// A connection to the X server of DISPLAY, owned by a host. When it breaks,
// the process ends at once (whoever sees it first, the host or Xlib), for
// nothing is left to draw on.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/host/x11/x11_lost_connection.h"

namespace platform::x11 {

class Connection {
public:
    // The display of DISPLAY; nothing, with a reason for the user in
    // `error`, when it is not set or cannot be opened.
    static std::unique_ptr<Connection> Open(std::string& error);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    _XDisplay* display() const { return display_; }
    int fd() const;
    // Whether the server has closed the connection, seen without reading.
    bool closedByServer() const;
    // Whether a host should read the connection for events now, at `now`
    // on its clock in milliseconds: always before it waits, otherwise once
    // a millisecond at most. A platform asks for input several times while
    // it handles one tick, and each look that finds nothing costs a few
    // system calls.
    bool timeToLook(uint32_t now, bool beforeWaiting);

private:
    explicit Connection(_XDisplay* d) : display_(d) {}
    _XDisplay* display_;
    std::optional<uint32_t> lastLook_;
    LostConnectionExit exitOnLoss_;
};

}  // namespace platform::x11
