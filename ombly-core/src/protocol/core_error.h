// The error value of the whole core: a machine code, a sentence for the user and optional
// machine-oriented details.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace ombly {

enum class CoreErrorCode : std::uint8_t {
    InvalidRequest,
    WorkspaceNotFound,
    PermissionDenied,
    NotSupported,
    RuntimeMissing,
    ProcessStartFailed,
    ProcessFailed,
    ParseFailed,
    Cancelled,
    TimedOut,
    ConnectionClosed,
    Unknown,
};

// The wire token of a code ("invalid_request", ...).
std::string_view token_of(CoreErrorCode code);

struct CoreError {
    CoreErrorCode code = CoreErrorCode::Unknown;
    std::string message;
    std::optional<std::string> details;

    static CoreError make(CoreErrorCode code, std::string message) { return CoreError{code, std::move(message), std::nullopt}; }
    static CoreError with_details(CoreErrorCode code, std::string message, std::string details) {
        return CoreError{code, std::move(message), std::move(details)};
    }

    friend bool operator==(const CoreError&, const CoreError&) = default;
};

// An `invalid_request` error for a refused precondition, without details.
CoreError core_error_from_message(std::string message);

// An input/output failure as a core error: "not found" and "permission denied" keep their
// own codes, every other kind is `unknown`; the message is the system's description.
CoreError core_error_from_io(int error_number);

template <typename T>
using CoreResult = Result<T, CoreError>;
using CoreStatus = Status<CoreError>;

}  // namespace ombly
