// Lower-casing by the Unicode simple lower-case mapping, for case-insensitive searches.
#pragma once

#include <string>
#include <string_view>

namespace ombly::diagnostics {

// ASCII bytes map directly; other characters by their Unicode lower-case mapping; bytes that
// are not UTF-8 are kept as they are.
std::string to_lower(std::string_view text);
void append_lower(std::string& out, std::string_view text);

}  // namespace ombly::diagnostics
