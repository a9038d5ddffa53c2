// The protocol code token of a failed remote client call, for the core's failure events.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ombly::diagnostics {

enum class RemoteFailureKind : std::uint8_t { Transport, Spawn, Closed, Timeout, Protocol, Remote };

// "transport", "spawn", "closed", "timeout", "protocol", or for a failure answered by the
// remote host "remote_" and its error code token ("PERMISSION_DENIED") with ASCII letters
// lower-cased: "remote_permission_denied".
std::string protocol_code_token(RemoteFailureKind kind, std::string_view remote_code = {});

}  // namespace ombly::diagnostics
