// Case mappings and character properties of the Unicode standard, for comparisons that
// ignore letter case the way users expect (full mappings: one character may become several).
// Every mapping uses the root locale, so no language-specific rules (Turkish dotless i)
// depend on the machine's settings. The UTF-8 and UTF-16 conversions themselves live in
// base/text/.
#pragma once

#include <string>
#include <string_view>

namespace ombly::platform::text {

// The full lowercase mapping of the whole string (context-sensitive final sigma included).
// Input and output are UTF-8; each ill-formed sequence becomes one U+FFFD.
std::string to_lower(std::string_view utf8);
// The full uppercase mapping of the whole string.
std::string to_upper(std::string_view utf8);

// The full lowercase and uppercase mappings of one character, as UTF-32.
std::u32string lower_of(char32_t c);
std::u32string upper_of(char32_t c);

// The simple lowercase mapping of one character (always one character: U+0130 stays a
// single i, not i with a combining dot).
char32_t simple_lower_of(char32_t c);

// The simple lowercase mapping of every character, for searches through large texts (log
// files) where lengths should barely change: bytes that are not well-formed UTF-8 are kept as
// they are, so a match found in the result points at the same bytes of the original.
std::string to_simple_lower(std::string_view utf8);
void append_simple_lower(std::string& out, std::string_view utf8);

bool is_alphabetic(char32_t c);
bool is_numeric(char32_t c);  // Unicode Numeric_Type other than none
bool is_alphanumeric(char32_t c);
bool is_uppercase(char32_t c);
bool is_lowercase(char32_t c);

}  // namespace ombly::platform::text
