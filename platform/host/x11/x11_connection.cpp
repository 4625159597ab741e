/*
 * Opens and closes the X display and tells its owner when to read it and whether the server is
 * gone.
 */
#include "platform/host/x11/x11_connection.h"

#include <X11/Xlib.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdlib>

namespace platform::x11 {

std::unique_ptr<Connection> Connection::Open(std::string& error) {
    const char* name = std::getenv("DISPLAY");
    Display* d = name && *name ? XOpenDisplay(name) : nullptr;
    if (!d) {
        error = name && *name ? std::string("cannot open the X display ") + name
                              : "there is no X display to draw on (DISPLAY is not set)";
        return nullptr;
    }
    return std::unique_ptr<Connection>(new Connection(d));
}

Connection::~Connection() { XCloseDisplay(display_); }

int Connection::fd() const { return ConnectionNumber(display_); }

bool Connection::timeToLook(uint32_t now, bool beforeWaiting) {
    // A look before waiting also sets lastLook_, so another in the same millisecond is skipped.
    if (!beforeWaiting && lastLook_ == now) return false;
    lastLook_ = now;
    return true;
}

bool Connection::closedByServer() const {
    char byte;
    // Peeking leaves the byte for Xlib. Zero means the server closed its end, while EAGAIN just
    // means nothing has arrived.
    const ssize_t n = ::recv(fd(), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

}  // namespace platform::x11
