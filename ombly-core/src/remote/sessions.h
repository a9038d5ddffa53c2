// The process-wide table of connected remote sessions. The transport behind a session (ssh
// and the remote server) plugs in through RemoteSession; the core only looks sessions up.
#pragma once

#include <memory>
#include <string>

#include "protocol/core_error.h"

namespace ombly::remote {

class RemoteSession {
public:
    virtual ~RemoteSession() = default;
    virtual const std::string& id() const = 0;
    // Closes the connection; called when the session leaves the table.
    virtual void close() = 0;
};

namespace sessions {

// A shared handle of the connected session, or `connection_closed`.
CoreResult<std::shared_ptr<RemoteSession>> session_by_id(const std::string& session_id);
// Adds a connected session under its id, replacing (and closing) one with the same id.
void register_session(std::shared_ptr<RemoteSession> session);
// Removes and closes the session; answers whether one was removed.
bool disconnect(const std::string& session_id);

}  // namespace sessions
}  // namespace ombly::remote
