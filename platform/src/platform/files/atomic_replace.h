// The one way a whole file is replaced: the bytes go to a fresh file beside the target, are
// written whole (and flushed), and the fresh file is renamed over the target, so a reader sees
// either the old bytes or the new ones and a failure on the way leaves the old file untouched.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"
#include "platform/process/io_error.h"

namespace ombly::platform::files {

struct ReplaceOptions {
    // Permission bits of a file that did not exist before (the process's mask still applies);
    // a replaced regular file keeps its own bits.
    std::uint32_t new_file_permissions = 0666;
    // Flushes the bytes before the rename and the folder after it, so a success survives a
    // crash; scratch files that live for one command can leave it off.
    bool durable = true;
};

// Replaces `name` in the open folder `directory`. A link at `name` is replaced, never
// followed; a folder there fails with EISDIR and is left alone. Failures are errno values (EINVAL
// for a name holding a NUL byte); the staging file is removed on every failure. Answers the
// number of bytes written.
Result<std::uint64_t, int> replace_file(int directory, std::string_view name, std::string_view bytes,
                                        ReplaceOptions options = {});

// The same for a path: its folder is opened first (a path with no final name fails with EISDIR).
IoStatus replace_file_by_path(const std::string& path, std::string_view bytes, ReplaceOptions options = {});

}  // namespace ombly::platform::files
