// Renaming a file or folder onto a name that must stay free: the check and the rename are
// one step, so a name that appears meanwhile is never replaced.
#pragma once

#include <string>

#include "platform/process/io_error.h"

namespace ombly::platform::fs {

// Fails with AlreadyExists when `target` exists, and with CrossesDevices rather than copying
// between file systems.
IoStatus rename_without_replace(const std::string& source, const std::string& target);

}  // namespace ombly::platform::fs
