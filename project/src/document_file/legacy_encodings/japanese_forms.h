// What the two Japanese encoders share before they look a character up in jis0208.
#pragma once

#include <cstdint>
#include <optional>

namespace ombly::project::legacy {

// Half-width katakana, U+FF61 to U+FF9F, sit at the bytes 0xA1 to 0xDF.
inline constexpr char32_t kHalfWidthKatakana = 0xFF61;
inline bool is_half_width_katakana(char32_t c) { return c >= 0xFF61 && c <= 0xFF9F; }
inline std::uint8_t half_width_katakana_byte(char32_t c) { return static_cast<std::uint8_t>(c - 0xFF61 + 0xA1); }

// The yen sign and the overline are written as the ASCII bytes they replaced in JIS X 0201.
inline std::optional<std::uint8_t> jis_roman_byte(char32_t c) {
    if (c == 0x00A5) return 0x5C;
    if (c == 0x203E) return 0x7E;
    return std::nullopt;
}

// The minus sign is written as the full-width hyphen-minus.
inline char32_t minus_as_full_width(char32_t c) { return c == 0x2212 ? 0xFF0D : c; }

}  // namespace ombly::project::legacy
