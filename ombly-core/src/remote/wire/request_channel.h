// The least a remote reader needs of a connected remote session: send one request and wait,
// in cancellable slices, for its answer. The session layer implements it; tests use an
// in-process fake.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "json/value.h"

namespace ombly::remote {

// An error reply of the remote host: its code token ("NOT_FOUND", "CONFLICT", ...) and text.
struct RemoteError {
    std::string code;
    std::string message;
    friend bool operator==(const RemoteError&, const RemoteError&) = default;
};

struct RemoteRequestFailure {
    enum class Kind {
        Remote,     // the host answered with an error
        TimedOut,   // the request's deadline passed
        Cancelled,  // the operation was cancelled while waiting
        Transport,  // connection closed, request not written, malformed answer
    };
    Kind kind = Kind::Transport;
    std::string message;
    // Set for Kind::Remote.
    std::optional<RemoteError> remote;
};

class RemoteRequestChannel {
public:
    virtual ~RemoteRequestChannel() = default;
    // Sends `method` with `params` and waits up to `timeout` for the answer's result,
    // checking the calling thread's operation context while it waits.
    virtual Result<json::Value, RemoteRequestFailure> request_cancellable(std::string_view method, json::Object params,
                                                                          std::chrono::seconds timeout) = 0;
};

}  // namespace ombly::remote
