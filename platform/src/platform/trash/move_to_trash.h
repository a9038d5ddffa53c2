// The user's recycle bin: the freedesktop Trash, reached through GIO. A trashed file can be
// restored from the desktop's trash view; nothing here ever deletes a file.
#pragma once

#include <string>

#include "base/result.h"

namespace ombly::platform::trash {

struct TrashError {
    int os_error = 0;     // the errno that best matches GIO's error code
    std::string message;  // GIO's own sentence, which names the file
};

// Moves the file at `path` (absolute, used as given) into the Trash of its mount: the home
// Trash for files on the home folder's file system, otherwise the trash folder at the top of
// the file's mount. A mount without a usable trash fails with EOPNOTSUPP; the file stays.
Status<TrashError> move_to_trash(const std::string& path);

}  // namespace ombly::platform::trash
