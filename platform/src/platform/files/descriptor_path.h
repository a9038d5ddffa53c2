// The path that the system reports for an open file or folder: absolute, links resolved,
// exactly the object that the descriptor holds (the kernel's own name for it).
#pragma once

#include <string>

#include "base/result.h"

namespace ombly::platform::files {

// Fails with errno; ENOENT when the object has no name any more (it was removed while open).
Result<std::string, int> path_of_descriptor(int fd);

}  // namespace ombly::platform::files
