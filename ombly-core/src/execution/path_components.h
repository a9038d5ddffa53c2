// The components of a run configuration's path, for comparing and joining paths that may come
// from another system.
#pragma once

#include <string_view>
#include <vector>

namespace ombly::execution {

// The components of `path` between "/" separators, in order, as slices of it; empty and "."
// components are dropped and ".." is kept (nothing on disk is consulted). Backslashes must
// already have been turned into slashes.
std::vector<std::string_view> path_components(std::string_view path);

}  // namespace ombly::execution
