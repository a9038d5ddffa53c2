// The failure of a workspace file operation: a kind that callers can test (not found,
// permission denied, ...) and a message for the user.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/result.h"
#include "platform/process/io_error.h"
#include "protocol/core_error.h"

namespace ombly {

enum class IoKind : std::uint8_t {
    NotFound,
    PermissionDenied,
    AlreadyExists,
    NotADirectory,
    WouldBlock,
    InvalidInput,
    InvalidData,
    TimedOut,
    ConnectionAborted,
    Interrupted,
    Other,
};

struct IoError {
    IoKind kind = IoKind::Other;
    std::string message;
    int os_error = 0;  // the errno value for local failures, 0 otherwise

    static IoError make(IoKind kind, std::string message) { return IoError{kind, std::move(message), 0}; }
};

template <typename T>
using IoResult = Result<T, IoError>;
using IoStatus = Status<IoError>;

// An errno value as an I/O error: its kind and the system's description.
IoError io_error_from_errno(int error_number);
// A failure of the platform layer's file calls: a system error as `io_error_from_errno`; a
// refusal of the platform's own (a path holding a NUL byte) keeps its kind and message.
IoError io_error_from_platform(const platform::IoError& error);

// `workspace_not_found` for not-found, `permission_denied` for permission-denied, `unknown`
// otherwise; the message is the error's text, without details.
CoreError core_error_from_io(const IoError& error);

}  // namespace ombly
