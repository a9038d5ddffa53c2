#include "workspace/io_error.h"

namespace ombly {

CoreError core_error_from_io(const platform::IoError& error) {
    CoreErrorCode code = CoreErrorCode::Unknown;
    if (error.kind == platform::IoErrorKind::NotFound) code = CoreErrorCode::WorkspaceNotFound;
    if (error.kind == platform::IoErrorKind::PermissionDenied) code = CoreErrorCode::PermissionDenied;
    return CoreError::make(code, error.text());
}

}  // namespace ombly
