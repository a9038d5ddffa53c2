// Case mappings and character properties of the Unicode standard, for comparisons that
// ignore letter case the way users expect (full mappings: one character may become several).
#pragma once

#include <string>
#include <string_view>

namespace ombly::platform::text {

// The full lowercase mapping of the whole string (context-sensitive final sigma included,
// root locale). Input and output are UTF-8; ill-formed input bytes become U+FFFD.
std::string to_lower(std::string_view utf8);
// The full uppercase mapping of the whole string (root locale).
std::string to_upper(std::string_view utf8);

// The full lowercase and uppercase mappings of one character, as UTF-32.
std::u32string lower_of(char32_t c);
std::u32string upper_of(char32_t c);

bool is_alphabetic(char32_t c);
bool is_numeric(char32_t c);  // Unicode Numeric_Type other than none
bool is_alphanumeric(char32_t c);
bool is_uppercase(char32_t c);
bool is_lowercase(char32_t c);

// Decodes UTF-8 into scalar values; ill-formed bytes become U+FFFD.
std::u32string to_utf32(std::string_view utf8);
void append_utf8(std::string& out, char32_t c);
// Code units of the character in UTF-16 (1 or 2).
inline std::size_t utf16_length(char32_t c) { return c > 0xFFFF ? 2 : 1; }

}  // namespace ombly::platform::text
