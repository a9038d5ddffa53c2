#include "remote/sessions.h"

namespace ombly::remote {

std::string RemoteRequestFailure::code_token() const {
    switch (kind) {
        case Kind::Transport: return "transport";
        case Kind::Spawn: return "spawn";
        case Kind::Closed: return "closed";
        case Kind::Timeout: return "timeout";
        case Kind::Protocol: return "protocol";
        case Kind::RemoteError: return remote_code;
    }
    return "protocol";
}

void RemoteSession::release_resource(std::string_view, std::uint64_t) {}

Result<json::Value, RemoteRequestFailure> RemoteSession::request(std::string_view, json::Object,
                                                                 std::chrono::nanoseconds) {
    return fail(RemoteRequestFailure{RemoteRequestFailure::Kind::Closed, {}, "The remote connection is closed"});
}

}  // namespace ombly::remote

namespace ombly::remote {

CoreResult<std::shared_ptr<RemoteSession>> SessionTable::session_by_id(const std::string& session_id) const {
    std::lock_guard lock(mutex_);
    const auto found = sessions_.find(session_id);
    if (found == sessions_.end()) {
        return fail(CoreError::make(CoreErrorCode::ConnectionClosed, "The remote connection is closed"));
    }
    return found->second;
}

void SessionTable::register_session(std::shared_ptr<RemoteSession> session) {
    std::shared_ptr<RemoteSession> replaced;
    {
        std::lock_guard lock(mutex_);
        auto& slot = sessions_[session->id()];
        replaced = std::move(slot);
        slot = std::move(session);
    }
    // Closing may block on the transport: never under the table's lock.
    if (replaced) replaced->close();
}

bool SessionTable::disconnect(const std::string& session_id) {
    std::shared_ptr<RemoteSession> removed;
    {
        std::lock_guard lock(mutex_);
        const auto found = sessions_.find(session_id);
        if (found == sessions_.end()) return false;
        removed = std::move(found->second);
        sessions_.erase(found);
    }
    removed->close();
    return true;
}

}  // namespace ombly::remote
