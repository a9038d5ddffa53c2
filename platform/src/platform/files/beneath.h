// File access confined to a directory tree: every path is resolved beneath a directory
// descriptor by the kernel, so a symbolic link swapped in while we work cannot lead out of
// the tree. Failures are errno values; a path or name that holds a NUL byte fails with EINVAL.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"
#include "platform/files/file_status.h"
#include "platform/process/unique_fd.h"

namespace ombly::platform::files {

// The platform's one descriptor owner, under the name the file-system helpers use.
using platform::UniqueFd;

// Opens a directory for use as the anchor of later calls (O_PATH).
Result<UniqueFd, int> open_directory(const std::string& path);

// Opens `relative` beneath `anchor`: links are followed only while they stay inside the
// tree (EXDEV otherwise); "..", absolute links and /proc magic links cannot escape.
Result<UniqueFd, int> open_beneath(int anchor, std::string_view relative, int flags, mode_t mode = 0);

// open_beneath to read a file (a FIFO or device opens without waiting, see open_for_reading)
// and to hold a folder as the anchor of later calls.
Result<UniqueFd, int> open_for_reading_beneath(int anchor, std::string_view relative);
Result<UniqueFd, int> open_folder_beneath(int anchor, std::string_view relative);

// Opens the absolute `path` only when no component of it is a symbolic link (ELOOP
// otherwise): proof that a path text still names what a descriptor holds, with nothing
// redirected on the way.
Result<UniqueFd, int> open_without_links(const std::string& path, int flags);

// The status of what the absolute `path` names, under the rule of open_without_links.
Result<FileStatus, int> status_without_links(const std::string& path);

// Creates the missing directories of `relative` beneath `anchor`, one component at a time,
// each created inside the descriptor of its verified parent.
Status<int> make_directories_beneath(int anchor, std::string_view relative);

// Reads a regular file from its descriptor, at most `limit` + 1 bytes, so that callers can
// tell a file past the limit without reading it whole. Non-regular files fail with EINVAL
// (a FIFO or a device is never read).
Result<std::string, int> read_regular(int fd, std::uint64_t limit);

}  // namespace ombly::platform::files
