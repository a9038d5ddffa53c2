// Canonical segments of a configuration property name, so that servletPath, servlet-path,
// servlet_path and SERVLET_PATH compare equal: each dotted segment trimmed and brought to
// hyphen-separated lower case. The caller joins the segments with ".".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ombly::build {

// One segment per "." (empty segments kept), in order.
std::vector<std::string> canonical_property_segments(std::string_view name);

}  // namespace ombly::build
