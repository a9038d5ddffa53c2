// Tests' named pipes: a file-system entry that is no regular file, and that a reader would
// wait on forever while nobody writes into it.
#pragma once

#include <sys/stat.h>

#include <string>

namespace ombly::platform::testing {

inline bool make_named_pipe(const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }

}  // namespace ombly::platform::testing
