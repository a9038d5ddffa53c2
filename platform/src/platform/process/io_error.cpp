#include "platform/process/io_error.h"

#include <cerrno>
#include <cstring>

namespace ombly::platform {
namespace {

constexpr std::string_view kKindNames[] = {
    "NotFound", "PermissionDenied", "ConnectionRefused", "ConnectionReset", "HostUnreachable",
    "NetworkUnreachable", "ConnectionAborted", "NotConnected", "AddrInUse", "AddrNotAvailable",
    "NetworkDown", "BrokenPipe", "AlreadyExists", "WouldBlock", "NotADirectory", "IsADirectory",
    "DirectoryNotEmpty", "ReadOnlyFilesystem", "FilesystemLoop", "StaleNetworkFileHandle",
    "InvalidInput", "InvalidData", "TimedOut", "WriteZero", "StorageFull", "NotSeekable", "QuotaExceeded",
    "FileTooLarge", "ResourceBusy", "ExecutableFileBusy", "Deadlock", "CrossesDevices", "TooManyLinks",
    "InvalidFilename", "ArgumentListTooLong", "Interrupted", "Unsupported", "UnexpectedEof", "OutOfMemory",
    "InProgress", "TooManyOpenFiles", "InputOutputError", "Other", "Uncategorized",
};
static_assert(std::size(kKindNames) == static_cast<std::size_t>(IoErrorKind::Uncategorized) + 1);

IoErrorKind kind_of_errno(int e) {
    using K = IoErrorKind;
    switch (e) {
        case ENOENT: return K::NotFound;
        case EPERM: case EACCES: return K::PermissionDenied;
        case ECONNREFUSED: return K::ConnectionRefused;
        case ECONNRESET: return K::ConnectionReset;
        case EHOSTUNREACH: return K::HostUnreachable;
        case ENETUNREACH: return K::NetworkUnreachable;
        case ECONNABORTED: return K::ConnectionAborted;
        case ENOTCONN: return K::NotConnected;
        case EADDRINUSE: return K::AddrInUse;
        case EADDRNOTAVAIL: return K::AddrNotAvailable;
        case ENETDOWN: return K::NetworkDown;
        case EPIPE: return K::BrokenPipe;
        case EEXIST: return K::AlreadyExists;
        case EAGAIN: return K::WouldBlock;
        case ENOTDIR: return K::NotADirectory;
        case EISDIR: return K::IsADirectory;
        case ENOTEMPTY: return K::DirectoryNotEmpty;
        case EROFS: return K::ReadOnlyFilesystem;
        case ELOOP: return K::FilesystemLoop;
        case ESTALE: return K::StaleNetworkFileHandle;
        case EINVAL: return K::InvalidInput;
        case ETIMEDOUT: return K::TimedOut;
        case ENOSPC: return K::StorageFull;
        case ESPIPE: return K::NotSeekable;
        case EDQUOT: return K::QuotaExceeded;
        case EFBIG: return K::FileTooLarge;
        case EBUSY: return K::ResourceBusy;
        case ETXTBSY: return K::ExecutableFileBusy;
        case EDEADLK: return K::Deadlock;
        case EXDEV: return K::CrossesDevices;
        case EMLINK: return K::TooManyLinks;
        case ENAMETOOLONG: return K::InvalidFilename;
        case E2BIG: return K::ArgumentListTooLong;
        case EINTR: return K::Interrupted;
        case ENOSYS: case EOPNOTSUPP: return K::Unsupported;
        case ENOMEM: return K::OutOfMemory;
        case EINPROGRESS: case EALREADY: return K::InProgress;
        case EMFILE: case ENFILE: return K::TooManyOpenFiles;
        case EIO: return K::InputOutputError;
        default: return K::Uncategorized;
    }
}

}  // namespace

std::string_view kind_name(IoErrorKind kind) { return kKindNames[static_cast<std::size_t>(kind)]; }

std::string IoError::text() const {
    if (os_code == 0) return message;
    return message + " (os error " + std::to_string(os_code) + ")";
}

std::string IoError::describe() const {
    std::string out = "(";
    if (os_code != 0) out += "code " + std::to_string(os_code) + ", ";
    out += "kind ";
    out += kind_name(kind);
    out += ", message \"" + message + "\")";
    return out;
}

IoError io_error_from_errno(int error_number) {
    return IoError{kind_of_errno(error_number), error_number, std::strerror(error_number)};
}

IoError io_error(IoErrorKind kind, std::string message) { return IoError{kind, 0, std::move(message)}; }

IoError last_io_error() { return io_error_from_errno(errno); }

int error_number(const IoError& error) { return error.os_code != 0 ? error.os_code : EINVAL; }

}  // namespace ombly::platform
