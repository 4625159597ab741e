/*
 * Builds a session step by step, giving up with a null pointer and a reason as soon as the end
 * requests or the connection fail.
 */
#include "platform/host/x11/x11_session.h"

namespace platform::x11 {

std::unique_ptr<Session> Session::Open(std::string& error) {
    std::unique_ptr<Session> session(new Session());
    if (!session->endRequests_.ok()) {
        error = "cannot watch for end requests";
        return nullptr;
    }
    session->connection_ = Connection::Open(error);
    if (!session->connection_) return nullptr;
    session->trap_ = std::make_unique<ErrorTrap>();
    return session;
}

}  // namespace platform::x11
