#include "diagnostics/remote_failure.h"

#include "base/text/ascii_case.h"

namespace ombly::diagnostics {

std::string protocol_code_token(RemoteFailureKind kind, std::string_view remote_code) {
    switch (kind) {
        case RemoteFailureKind::Transport: return "transport";
        case RemoteFailureKind::Spawn: return "spawn";
        case RemoteFailureKind::Closed: return "closed";
        case RemoteFailureKind::Timeout: return "timeout";
        case RemoteFailureKind::Protocol: return "protocol";
        case RemoteFailureKind::Remote: break;
    }
    return "remote_" + text::to_ascii_lower(remote_code);
}

}  // namespace ombly::diagnostics
