// ASCII letter case, for grammars that are case-insensitive in ASCII only (header names,
// schemes, hexadecimal digits, Git keywords). Text from people takes the Unicode mappings of
// platform/text/case_mapping.h.
#pragma once

#include <string>
#include <string_view>

namespace ombly::text {

constexpr char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// `text` with A-Z mapped to a-z; every other byte kept.
std::string to_ascii_lower(std::string_view text);
// `text` with a-z mapped to A-Z; every other byte kept.
std::string to_ascii_upper(std::string_view text);

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b);

}  // namespace ombly::text
