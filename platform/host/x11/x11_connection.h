// A connection to the X server of DISPLAY, owned by a host. When it breaks,
// the process ends at once (whoever sees it first, the host or Xlib), for
// nothing is left to draw on.
#pragma once

#include <memory>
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

private:
    explicit Connection(_XDisplay* d) : display_(d) {}
    _XDisplay* display_;
    LostConnectionExit exitOnLoss_;
};

}  // namespace platform::x11
