// Workspace file failures are the platform's I/O errors (platform/process/io_error.h); this is
// how the core answers one to its client.
#pragma once

#include "platform/process/io_error.h"
#include "protocol/core_error.h"

namespace ombly {

// `workspace_not_found` for not-found, `permission_denied` for permission-denied, `unknown`
// otherwise; the message is the error's text ("<system message> (os error N)" for a system
// error), without details.
CoreError core_error_from_io(const platform::IoError& error);

}  // namespace ombly
