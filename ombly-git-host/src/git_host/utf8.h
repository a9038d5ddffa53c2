// Well-formedness of UTF-8 text: no overlong forms, no encoded surrogates, nothing above
// U+10FFFF, no truncated sequence.
#pragma once

#include <string_view>

namespace ombly::git_host {

bool is_valid_utf8(std::string_view text);

}  // namespace ombly::git_host
