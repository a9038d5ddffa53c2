#include "protocol/core_error.h"

#include <cerrno>
#include <cstring>

namespace ombly {

std::string_view token_of(CoreErrorCode code) {
    switch (code) {
        case CoreErrorCode::InvalidRequest: return "invalid_request";
        case CoreErrorCode::WorkspaceNotFound: return "workspace_not_found";
        case CoreErrorCode::PermissionDenied: return "permission_denied";
        case CoreErrorCode::NotSupported: return "not_supported";
        case CoreErrorCode::RuntimeMissing: return "runtime_missing";
        case CoreErrorCode::ProcessStartFailed: return "process_start_failed";
        case CoreErrorCode::ProcessFailed: return "process_failed";
        case CoreErrorCode::ParseFailed: return "parse_failed";
        case CoreErrorCode::Cancelled: return "cancelled";
        case CoreErrorCode::TimedOut: return "timed_out";
        case CoreErrorCode::ConnectionClosed: return "connection_closed";
        case CoreErrorCode::Unknown: return "unknown";
    }
    return "unknown";
}

CoreError core_error_from_message(std::string message) {
    return CoreError::make(CoreErrorCode::InvalidRequest, std::move(message));
}

CoreError core_error_from_io(int error_number) {
    CoreErrorCode code = CoreErrorCode::Unknown;
    if (error_number == ENOENT) code = CoreErrorCode::WorkspaceNotFound;
    if (error_number == EACCES || error_number == EPERM) code = CoreErrorCode::PermissionDenied;
    char buffer[256];
    // The GNU variant may return a static text instead of filling the buffer.
    const char* text = strerror_r(error_number, buffer, sizeof buffer);
    std::string message = text;
    message += " (os error " + std::to_string(error_number) + ")";
    return CoreError::make(code, std::move(message));
}

}  // namespace ombly
