// Paths of the file watch service compared component by component: repeated separators and
// "." components do not count, names compare exactly (case included).
#pragma once

#include <string>
#include <string_view>

#include "paths/component_paths.h"

namespace ombly::project {

// The one spelling of a path under this comparison (absolute paths keep their leading "/").
std::string normalized_path(std::string_view path);
// Component-wise order, for the rescan's sorted output.
bool path_less(std::string_view a, std::string_view b);

}  // namespace ombly::project
