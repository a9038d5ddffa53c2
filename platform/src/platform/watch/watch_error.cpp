#include "platform/watch/watch_error.h"

#include <cerrno>

#include "platform/files/local_files.h"

namespace ombly::platform::watch {

std::string WatchError::text() const {
    return path.empty() ? message : message + ": " + path;
}

WatchError watch_error_from_errno(int error_number, std::string path) {
    WatchError error;
    error.os_code = error_number;
    error.path = std::move(path);
    switch (error_number) {
        case ENOSPC:
            error.kind = WatchErrorKind::WatchLimit;
            error.message =
                "The system's limit on file watches is reached (fs.inotify.max_user_watches); "
                "changes may go unnoticed until it is raised";
            return error;
        case ENOENT:
        case ENOTDIR:
            error.kind = WatchErrorKind::PathNotFound;
            break;
        default:
            error.kind = WatchErrorKind::Io;
            break;
    }
    error.message = "Could not watch (" + files::system_error_text(error_number) + ")";
    return error;
}

WatchError watch_error_from_io(const IoError& error, std::string path) {
    if (error.os_code != 0) return watch_error_from_errno(error.os_code, std::move(path));
    return WatchError{WatchErrorKind::Io, 0, "Could not watch (" + error.message + ")", std::move(path)};
}

}  // namespace ombly::platform::watch
