// The guard that handlers apply to relative paths taken from request data before joining
// them onto a root.
#pragma once

#include <string_view>

namespace ombly {

// True (unsafe) for an empty path and, with backslashes read as slashes, for a path that is
// rooted, holds a colon or a NUL, or has a segment that is exactly "..".
bool is_unsafe_relative_path(std::string_view path);

}  // namespace ombly
