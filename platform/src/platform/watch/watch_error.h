// The error of a watch request or of a running watcher. A running watcher hands its errors
// to its handler; every such error means changes may have been missed.
#pragma once

#include <cstdint>
#include <string>

#include "platform/process/io_error.h"

namespace ombly::platform::watch {

enum class WatchErrorKind : std::uint8_t {
    WatchLimit,    // the system's limit on watches is reached
    PathNotFound,  // the path to watch does not exist (or vanished while being watched)
    NotWatched,    // unwatch of a path that is not watched
    Io,            // any other system failure
};

struct WatchError {
    WatchErrorKind kind = WatchErrorKind::Io;
    int os_code = 0;   // errno value; 0 when the error did not come from the system
    std::string message;
    std::string path;  // the path concerned; empty when the error concerns no one path

    // "<message>: <path>", or the message alone when there is no path.
    std::string text() const;

    friend bool operator==(const WatchError&, const WatchError&) = default;
};

// The error for a failed system call on `path`, from its errno value.
WatchError watch_error_from_errno(int error_number, std::string path);
// The same for a failure of the platform's checked calls: a refusal of the platform's own
// (a path holding a NUL byte) is an Io error with that refusal's message.
WatchError watch_error_from_io(const IoError& error, std::string path);

}  // namespace ombly::platform::watch
