#include "platform/trash/move_to_trash.h"

#include <gio/gio.h>

#include <cerrno>

#include "platform/process/system_text.h"

namespace ombly::platform::trash {

namespace {

int errno_of(const GError* error) {
    if (error->domain != G_IO_ERROR) return EIO;
    switch (error->code) {
        case G_IO_ERROR_NOT_FOUND: return ENOENT;
        case G_IO_ERROR_EXISTS: return EEXIST;
        case G_IO_ERROR_IS_DIRECTORY: return EISDIR;
        case G_IO_ERROR_NOT_DIRECTORY: return ENOTDIR;
        case G_IO_ERROR_FILENAME_TOO_LONG: return ENAMETOOLONG;
        case G_IO_ERROR_INVALID_FILENAME: return EINVAL;
        case G_IO_ERROR_TOO_MANY_LINKS: return ELOOP;
        case G_IO_ERROR_NO_SPACE: return ENOSPC;
        case G_IO_ERROR_NOT_SUPPORTED: return EOPNOTSUPP;
        case G_IO_ERROR_PERMISSION_DENIED: return EACCES;
        case G_IO_ERROR_READ_ONLY: return EROFS;
        case G_IO_ERROR_BUSY: return EBUSY;
        default: return EIO;
    }
}

// One owner per GLib reference.
struct FileRef {
    GFile* file;
    ~FileRef() { g_object_unref(file); }
};

struct ErrorRef {
    GError* error = nullptr;
    ~ErrorRef() {
        if (error) g_error_free(error);
    }
};

}  // namespace

Status<TrashError> move_to_trash(const std::string& path) {
    // The local file system directly: no GIO module and no session bus is ever loaded, so
    // the call behaves the same in a desktop session, a service and a test.
    auto text = system_text(path);
    if (!text) return fail(TrashError{EINVAL, text.error().message});
    FileRef file{g_vfs_get_file_for_path(g_vfs_get_local(), *text)};
    ErrorRef failure;
    if (g_file_trash(file.file, nullptr, &failure.error)) return Ok{};
    return fail(TrashError{errno_of(failure.error), failure.error->message});
}

}  // namespace ombly::platform::trash
