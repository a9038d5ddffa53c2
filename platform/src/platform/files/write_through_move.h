// Moving a file onto a name that must not exist yet, durably: the move either creates the
// target or fails, and once it answers success the new name and the file's bytes are on disk.
#pragma once

#include <string>

#include "base/result.h"

namespace ombly::platform::files {

// Renames `source` to `target` without ever replacing what is already at `target` (an
// existing target fails with EEXIST, a move across file systems with EXDEV, a file system
// that cannot promise it with EINVAL). A file or folder is flushed before the rename (so it
// must be readable), the folders whose entries changed after it. Paths are used as given.
// Failures are errno values (EINVAL for a path that holds a NUL byte); only a failed folder
// flush comes after the file has its new name.
Status<int> move_file_write_through(const std::string& source, const std::string& target);

}  // namespace ombly::platform::files
