#include "remote/sessions.h"

#include <mutex>
#include <unordered_map>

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

namespace ombly::remote::sessions {

namespace {

struct Table {
    std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<RemoteSession>> sessions;
};

Table& table() {
    static Table instance;
    return instance;
}

}  // namespace

CoreResult<std::shared_ptr<RemoteSession>> session_by_id(const std::string& session_id) {
    Table& sessions = table();
    std::lock_guard lock(sessions.mutex);
    const auto found = sessions.sessions.find(session_id);
    if (found == sessions.sessions.end()) {
        return fail(CoreError::make(CoreErrorCode::ConnectionClosed, "The remote connection is closed"));
    }
    return found->second;
}

void register_session(std::shared_ptr<RemoteSession> session) {
    std::shared_ptr<RemoteSession> replaced;
    {
        Table& sessions = table();
        std::lock_guard lock(sessions.mutex);
        auto& slot = sessions.sessions[session->id()];
        replaced = std::move(slot);
        slot = std::move(session);
    }
    // Closing may block on the transport: never under the table's lock.
    if (replaced) replaced->close();
}

bool disconnect(const std::string& session_id) {
    std::shared_ptr<RemoteSession> removed;
    {
        Table& sessions = table();
        std::lock_guard lock(sessions.mutex);
        const auto found = sessions.sessions.find(session_id);
        if (found == sessions.sessions.end()) return false;
        removed = std::move(found->second);
        sessions.sessions.erase(found);
    }
    removed->close();
    return true;
}

}  // namespace ombly::remote::sessions
