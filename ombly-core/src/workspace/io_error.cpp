#include "workspace/io_error.h"

#include <cerrno>

namespace ombly {

namespace {

IoKind kind_of(int error_number) {
    switch (error_number) {
        case ENOENT: return IoKind::NotFound;
        case EACCES:
        case EPERM: return IoKind::PermissionDenied;
        case EEXIST: return IoKind::AlreadyExists;
        case ENOTDIR: return IoKind::NotADirectory;
        case EAGAIN: return IoKind::WouldBlock;
        case EINVAL: return IoKind::InvalidInput;
        case ETIMEDOUT: return IoKind::TimedOut;
        case ECONNABORTED: return IoKind::ConnectionAborted;
        case EINTR: return IoKind::Interrupted;
        default: return IoKind::Other;
    }
}

}  // namespace

IoError io_error_from_errno(int error_number) {
    return IoError{kind_of(error_number), ombly::core_error_from_io(error_number).message, error_number};
}

IoError io_error_from_platform(const platform::IoError& error) {
    if (error.os_code != 0) return io_error_from_errno(error.os_code);
    using platform::IoErrorKind;
    IoKind kind = IoKind::Other;
    switch (error.kind) {
        case IoErrorKind::NotFound: kind = IoKind::NotFound; break;
        case IoErrorKind::PermissionDenied: kind = IoKind::PermissionDenied; break;
        case IoErrorKind::AlreadyExists: kind = IoKind::AlreadyExists; break;
        case IoErrorKind::NotADirectory: kind = IoKind::NotADirectory; break;
        case IoErrorKind::InvalidInput: kind = IoKind::InvalidInput; break;
        case IoErrorKind::InvalidData: kind = IoKind::InvalidData; break;
        default: break;
    }
    return IoError::make(kind, error.message);
}

CoreError core_error_from_io(const IoError& error) {
    CoreErrorCode code = CoreErrorCode::Unknown;
    if (error.kind == IoKind::NotFound) code = CoreErrorCode::WorkspaceNotFound;
    if (error.kind == IoKind::PermissionDenied) code = CoreErrorCode::PermissionDenied;
    return CoreError::make(code, error.message);
}

}  // namespace ombly
