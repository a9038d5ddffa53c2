// Text as Git prints it: bytes decoded leniently, white space trimmed.
#pragma once

#include <string>
#include <string_view>

// The lenient decoding lives with the Git readers' text rules.
#include "git/repository/git_text.h"

namespace ombly::git {

// `text` without white space (space, tab, line feed, vertical tab, form feed, carriage
// return) at either end; Git prints no other white space around what it reports.
std::string trim_white_space(std::string_view text);

}  // namespace ombly::git
