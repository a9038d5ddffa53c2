// Trimming of Unicode white space (the White_Space property) at both ends of UTF-8 text.
// Bytes that are not well-formed UTF-8 are never white space.
#pragma once

#include <string_view>

namespace ombly {

std::string_view trim_white_space(std::string_view text);

}  // namespace ombly
