// Text as Git prints it: bytes decoded leniently, white space trimmed.
#pragma once

#include <string>
#include <string_view>

namespace ombly::git {

// UTF-8 text with every invalid sequence replaced by U+FFFD.
std::string decode_lossy(std::string_view bytes);

// `text` without white space (space, tab, line feed, vertical tab, form feed, carriage
// return) at either end; Git prints no other white space around what it reports.
std::string trim_white_space(std::string_view text);

}  // namespace ombly::git
