// White space: the Unicode White_Space property and its ASCII subset.
#pragma once

#include <cstddef>
#include <string_view>

namespace ombly::text {

// Space, tab, line feed, vertical tab, form feed and carriage return.
constexpr bool is_ascii_white_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The Unicode White_Space property (Unicode 15: 25 characters; the set has been stable since
// Unicode 6.3).
constexpr bool is_white_space(char32_t c) {
    if (c < 0x80) return c == ' ' || (c >= 0x09 && c <= 0x0D);
    return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

// Length of the white-space character that starts at `at`, or 0 when none does (ill-formed
// bytes are never white space).
std::size_t white_space_length_at(std::string_view text, std::size_t at);

// Whether any character of `text` is Unicode white space.
bool contains_white_space(std::string_view text);

}  // namespace ombly::text
