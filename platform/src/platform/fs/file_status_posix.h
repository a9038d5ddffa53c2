// The POSIX side of file_status.h: a stat record in the platform's own terms.
#pragma once

#include <sys/stat.h>

#include "platform/fs/file_status.h"

namespace ombly::platform::fs {

FileStatus file_status_from(const struct stat& info);

}  // namespace ombly::platform::fs
