// The table of connected remote sessions that a core owns. The transport behind a session
// (ssh and the remote server) plugs in through RemoteSession; the core only looks sessions up.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/result.h"
#include "json/value.h"
#include "protocol/core_error.h"

namespace ombly::remote {

// Why a request to the remote host failed. A protocol error carries the host's error code
// ("UNKNOWN_RESOURCE", "NOT_FOUND", ...).
struct RemoteRequestFailure {
    enum class Kind : std::uint8_t { Transport, Spawn, Closed, Timeout, Protocol, RemoteError };
    Kind kind = Kind::Transport;
    std::string remote_code;  // for RemoteError
    std::string message;

    // "transport", "spawn", "closed", "timeout", "protocol", or the remote error code.
    std::string code_token() const;
};

class RemoteSession {
public:
    virtual ~RemoteSession() = default;
    virtual const std::string& id() const = 0;
    // Closes the connection; called when the session leaves the table.
    virtual void close() = 0;

    // Records that the client gave up the resource (kind "process", "terminal", "watch");
    // a later record of the same pair replaces the earlier one.
    virtual void release_resource(std::string_view kind, std::uint64_t resource_id);
    // Sends one request and waits up to `timeout` for its answer. A session without a
    // transport answers that it is closed.
    virtual Result<json::Value, RemoteRequestFailure> request(std::string_view method, json::Object params,
                                                              std::chrono::nanoseconds timeout);
};

class SessionTable {
public:
    SessionTable() = default;
    SessionTable(const SessionTable&) = delete;
    SessionTable& operator=(const SessionTable&) = delete;

    // A shared handle of the connected session, or `connection_closed`.
    CoreResult<std::shared_ptr<RemoteSession>> session_by_id(const std::string& session_id) const;
    // Adds a connected session under its id, replacing (and closing) one with the same id.
    void register_session(std::shared_ptr<RemoteSession> session);
    // Removes and closes the session; answers whether one was removed.
    bool disconnect(const std::string& session_id);

private:
    mutable std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<RemoteSession>> sessions_;
};

}  // namespace ombly::remote
