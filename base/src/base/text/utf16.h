// Conversion between UTF-8 and UTF-16, for the interfaces that count or store UTF-16 code
// units (editor positions, the Unicode library).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ombly::text {

// Code units of the character in UTF-16 (1 or 2).
constexpr std::size_t utf16_length(char32_t c) { return c > 0xFFFF ? 2 : 1; }

// Code units of `utf8` in UTF-16, each ill-formed sequence counting as one U+FFFD.
std::size_t utf16_length_lossy(std::string_view utf8);

// The UTF-16 form of well-formed UTF-8; nothing when `utf8` is ill-formed.
std::optional<std::u16string> to_utf16(std::string_view utf8);
// The UTF-16 form, U+FFFD for each ill-formed sequence.
std::u16string to_utf16_lossy(std::string_view utf8);

// The UTF-8 form of UTF-16 code units; a lone surrogate becomes U+FFFD.
std::string from_utf16_lossy(std::u16string_view units);

}  // namespace ombly::text
