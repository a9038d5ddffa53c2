// UTF-8 validation and encoding shared by the reader and the writer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ombly::json {

// Bytes that end a plain run of string text, for the reader and the writer alike: the quote,
// the backslash, control characters, and every byte of a multi-byte sequence (validated
// before it is copied).
inline constexpr std::array<bool, 256> kStringSpecial = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 0x20; ++c) table[c] = true;
    for (int c = 0x80; c < 0x100; ++c) table[c] = true;
    table['"'] = true;
    table['\\'] = true;
    return table;
}();

// Length of the well-formed UTF-8 sequence that starts at `at` (1 to 4), or 0 when the
// bytes are not one: overlong forms, encoded surrogates and values above U+10FFFF included.
std::size_t utf8_sequence_length(const char* at, const char* end);

bool is_valid_utf8(std::string_view text);

// The code point that starts at `at` and its length in `length`; a byte that starts no
// well-formed sequence reads as U+FFFD with length 1.
char32_t utf8_code_point_at(std::string_view text, std::size_t at, std::size_t& length);

void append_utf8(std::string& out, std::uint32_t code_point);

}  // namespace ombly::json
