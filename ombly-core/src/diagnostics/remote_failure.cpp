#include "diagnostics/remote_failure.h"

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
    std::string token = "remote_";
    for (char c : remote_code) token.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    return token;
}

}  // namespace ombly::diagnostics
