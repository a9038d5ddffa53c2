// Text written into HTML between tags: the characters that could open markup are escaped.
#pragma once

#include <string>
#include <string_view>

namespace ombly::markdown {

void append_escaped_text(std::string& out, std::string_view text);

}  // namespace ombly::markdown
