// The least a remote reader needs of a connected remote session: send one request and wait,
// in cancellable slices, for its answer. The session layer implements it; tests use an
// in-process fake.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "base/result.h"
#include "json/value.h"

namespace ombly::remote {

struct ChannelFailure {
    enum class Kind {
        RemoteError,  // the host answered with an error; `remote_code` holds its code token
        TimedOut,     // the request's deadline passed
        Cancelled,    // the operation was cancelled while waiting
        Transport,    // connection closed, request not written, malformed answer
    };
    Kind kind = Kind::Transport;
    // "NOT_FOUND", "CONFLICT", ... for Kind::RemoteError.
    std::string remote_code;
    std::string message;
};

class RemoteRequestChannel {
public:
    virtual ~RemoteRequestChannel() = default;
    // Sends `method` with `params` and waits up to `timeout` for the answer's result,
    // checking the calling thread's operation context while it waits.
    virtual Result<json::Value, ChannelFailure> request_cancellable(std::string_view method, json::Object params,
                                                                    std::chrono::seconds timeout) = 0;
};

}  // namespace ombly::remote
