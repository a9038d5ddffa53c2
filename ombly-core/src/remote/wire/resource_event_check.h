// The check of one resource event against the resource it was routed to, before the event is
// handed to that resource's consumer.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/result.h"
#include "remote/wire/host_event.h"

namespace ombly::remote {

// The largest output chunk, in decoded bytes, that one output event may carry.
inline constexpr std::size_t kMaxResourceOutputBytes = 8'388'608;

struct ResourceIdentity {
    // "process", "terminal" or "watch".
    std::string_view kind;
    std::uint64_t id = 0;
};

// Fails with "Host resource identity changed" when the event names another resource, and with
// "Invalid host resource event" when it is of no known kind, does not decode, or carries
// output that is not strict Base64 of at most kMaxResourceOutputBytes bytes.
Status<RemoteProtocolError> check_resource_event(ResourceIdentity expected, const RemoteHostEvent& event);

}  // namespace ombly::remote
