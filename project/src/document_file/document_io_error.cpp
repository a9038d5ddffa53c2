#include "document_file/document_io_error.h"

#include <cerrno>
#include <cstring>

namespace ombly::project {

namespace {

DocumentIoErrorKind kind_of(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return DocumentIoErrorKind::NotFound;
        case EACCES:
        case EPERM:
        case EROFS:
            return DocumentIoErrorKind::PermissionDenied;
        case ENOSYS:
        case EOPNOTSUPP:
            return DocumentIoErrorKind::Unsupported;
        default:
            return DocumentIoErrorKind::Other;
    }
}

}  // namespace

DocumentIoError DocumentIoError::from_errno(int error) {
    return {kind_of(error), std::string(std::strerror(error)) + " (os error " + std::to_string(error) + ")", error};
}

}  // namespace ombly::project
