// Creating a file under a name that must not exist yet, whole or not at all: the bytes go to
// a staging file first and are moved onto the name only once they are on disk.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace ombly::platform::files {

// Creates `staging` (which must not exist: a left-over staging file fails the call and is
// kept), writes and flushes `bytes`, and moves it onto `target` without ever replacing what
// is there (move_file_write_through). The staging file is removed afterwards unless another
// writer has meanwhile put its own file under that name. Failures are the system's texts.
Status<std::string> create_through_staging(const std::string& staging, const std::string& target,
                                           std::string_view bytes);

}  // namespace ombly::platform::files
