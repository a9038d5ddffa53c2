// The error of every process, file, pipe and socket operation of the platform layer: a kind
// that callers branch on (and whose name goes into failure events), the operating system's
// code when there is one, and a message.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"

namespace ombly::platform {

enum class IoErrorKind : std::uint8_t {
    NotFound, PermissionDenied, ConnectionRefused, ConnectionReset, HostUnreachable,
    NetworkUnreachable, ConnectionAborted, NotConnected, AddrInUse, AddrNotAvailable,
    NetworkDown, BrokenPipe, AlreadyExists, WouldBlock, NotADirectory, IsADirectory,
    DirectoryNotEmpty, ReadOnlyFilesystem, FilesystemLoop, StaleNetworkFileHandle,
    InvalidInput, InvalidData, TimedOut, WriteZero, StorageFull, NotSeekable, QuotaExceeded,
    FileTooLarge, ResourceBusy, ExecutableFileBusy, Deadlock, CrossesDevices, TooManyLinks,
    InvalidFilename, ArgumentListTooLong, Interrupted, Unsupported, UnexpectedEof, OutOfMemory,
    InProgress, TooManyOpenFiles, InputOutputError, Other, Uncategorized,
};

struct IoError {
    IoErrorKind kind = IoErrorKind::Other;
    int os_code = 0;  // errno value; 0 when the error did not come from the system
    std::string message;

    // "<message> (os error N)" for system errors, else the message alone.
    std::string text() const;
    // The message, kind name and system code in one line, for failure texts shown to users.
    std::string describe() const;
};

template <typename T>
using IoResult = Result<T, IoError>;
using IoStatus = Status<IoError>;

// "NotFound", "PermissionDenied", ...
std::string_view kind_name(IoErrorKind kind);

IoError io_error_from_errno(int error_number);
IoError io_error(IoErrorKind kind, std::string message);
// The error of the last failed system call.
IoError last_io_error();
// The errno value that stands for `error` in interfaces that answer errno values: its system
// code, or EINVAL for a refusal of the platform's own (such as a path holding a NUL byte).
int error_number(const IoError& error);

}  // namespace ombly::platform
