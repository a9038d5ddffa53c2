// What the workspace file layer needs of a remote session: one request to the host with a
// timeout. A session that can serve file methods implements this beside RemoteSession.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "json/value.h"

namespace ombly::remote {

struct RemoteCallFailure {
    enum class Kind : std::uint8_t { Host, Timeout, Closed } kind = Kind::Closed;
    std::string message;
    std::optional<std::string> host_code;  // the RemoteError code token for Kind::Host
};

class RemoteFileHost {
public:
    virtual ~RemoteFileHost() = default;
    virtual Result<json::Value, RemoteCallFailure> request(std::string_view method, json::Value params,
                                                           std::chrono::milliseconds timeout) = 0;
};

}  // namespace ombly::remote
