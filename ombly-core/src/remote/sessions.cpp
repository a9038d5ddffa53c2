#include "remote/sessions.h"

#include <mutex>
#include <unordered_map>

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
