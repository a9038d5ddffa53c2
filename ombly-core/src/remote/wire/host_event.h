// An event message of the remote workspace protocol as the client holds it, and the protocol
// error with which its decoders fail.
#pragma once

#include <string>

#include "json/value.h"

namespace ombly::remote {

struct RemoteHostEvent {
    // "process.output", "watch.changed", ...
    std::string name;
    json::Value params;
};

// A failure that carries only its text: the event name, ": " and the decode error's text.
struct RemoteProtocolError {
    std::string message;
    friend bool operator==(const RemoteProtocolError&, const RemoteProtocolError&) = default;
};

}  // namespace ombly::remote
