// Small text helpers of the search commands: case-insensitive wildcards, scope prefixes,
// comma lists and the line around an offset.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ombly::files {

// Anchored, case-insensitive: `?` is one character, `*` any run (across "/" too).
bool wildcard_match(std::string_view pattern, std::string_view candidate);
// Empty scope admits everything; otherwise an entry that is "", ".", the path, or a proper
// component prefix of it (letter case ignored).
bool path_in_scope(const std::vector<std::string>& scope, std::string_view path);
std::vector<std::string> split_comma_list(std::string_view text);
// The line holding `offset`, trimmed of Unicode white space.
std::string_view line_at_offset(std::string_view text, std::size_t offset);
// The full Unicode lowercase of the whole text.
std::string lowercase(std::string_view text);

}  // namespace ombly::files
