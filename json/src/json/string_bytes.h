// Bytes that end a plain run of JSON string text, shared by the reader and the writer.
#pragma once

#include <array>

namespace ombly::json {

// The quote, the backslash, control characters, and every byte of a multi-byte sequence
// (validated with text::utf8_sequence_length before it is copied).
inline constexpr std::array<bool, 256> kStringSpecial = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 0x20; ++c) table[c] = true;
    for (int c = 0x80; c < 0x100; ++c) table[c] = true;
    table['"'] = true;
    table['\\'] = true;
    return table;
}();

}  // namespace ombly::json
