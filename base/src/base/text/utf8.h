// UTF-8: reading one scalar value, validating, writing. The one decoder of the code base;
// inline because converters call it once per character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace ombly::text {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;
inline constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

// Reads the scalar value that starts at `at` and moves `at` past it. On an ill-formed
// sequence returns nothing and moves `at` past its maximal subpart (at least one byte): the
// longest prefix that could still have begun a well-formed sequence, as the Unicode standard
// recommends and the WHATWG decoder does. Overlong forms, encoded surrogates and values above
// U+10FFFF are ill-formed. `at` must be below `text.size()`.
inline std::optional<char32_t> next_scalar(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    // Well-formed two- and three-byte sequences without range exceptions, the common case of
    // non-Latin text, take one test of their continuation bytes.
    if (at + 2 < text.size()) {
        const std::uint8_t first = byte(at), second = byte(at + 1), third = byte(at + 2);
        if (first >= 0xC2 && first <= 0xDF && (second & 0xC0) == 0x80) {
            at += 2;
            return static_cast<char32_t>(((first & 0x1F) << 6) | (second & 0x3F));
        }
        if (first >= 0xE1 && first != 0xED && first <= 0xEF && ((second & 0xC0) | ((third & 0xC0) >> 2)) == 0xA0) {
            at += 3;
            return static_cast<char32_t>(((first & 0x0F) << 12) | ((second & 0x3F) << 6) | (third & 0x3F));
        }
    }
    const std::uint8_t lead = byte(at++);
    if (lead < 0x80) return lead;
    int needed = 0;
    char32_t code = 0;
    std::uint8_t lower = 0x80, upper = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        needed = 1;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        needed = 2;
        code = lead & 0x0F;
        if (lead == 0xE0) lower = 0xA0;
        if (lead == 0xED) upper = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        needed = 3;
        code = lead & 0x07;
        if (lead == 0xF0) lower = 0x90;
        if (lead == 0xF4) upper = 0x8F;
    } else {
        return std::nullopt;
    }
    for (int i = 0; i < needed; ++i) {
        if (at >= text.size() || byte(at) < lower || byte(at) > upper) return std::nullopt;
        code = (code << 6) | (byte(at++) & 0x3F);
        lower = 0x80;
        upper = 0xBF;
    }
    return code;
}

// The scalar value of the well-formed sequence at `at`, or U+FFFD for an ill-formed one;
// `length` gets the bytes consumed (the maximal subpart for an ill-formed sequence).
inline char32_t scalar_or_replacement_at(std::string_view text, std::size_t at, std::size_t& length) {
    std::size_t next = at;
    const std::optional<char32_t> c = next_scalar(text, next);
    length = next - at;
    return c.value_or(kReplacementCharacter);
}

// Length of the well-formed sequence that starts at `at` (1 to 4), or 0 when none does.
// Validation only, without assembling the value: the JSON reader and writer call it for every
// non-ASCII character.
std::size_t utf8_sequence_length(const char* at, const char* end);

// The length of the run of ASCII bytes at the start of `text`, eight bytes at a time.
inline std::size_t ascii_prefix_length(std::string_view text) {
    std::size_t n = 0;
    for (; n + 8 <= text.size(); n += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + n, sizeof word);
        if (word & 0x8080808080808080ull) break;
    }
    while (n < text.size() && static_cast<std::uint8_t>(text[n]) < 0x80) ++n;
    return n;
}

// The largest length at or below `limit` that does not end inside a UTF-8 sequence, for
// cutting text short: it steps back over continuation bytes to the lead byte.
inline std::size_t utf8_boundary_at_or_below(std::string_view text, std::size_t limit) {
    if (limit >= text.size()) return text.size();
    std::size_t at = limit;
    while (at > 0 && (static_cast<std::uint8_t>(text[at]) & 0xC0) == 0x80) --at;
    return at;
}

inline bool is_ascii(std::string_view text) { return ascii_prefix_length(text) == text.size(); }

bool is_valid_utf8(std::string_view text);

// Writes the UTF-8 form of `c` at `out`, which has room for four bytes; returns its length.
// `c` must be a scalar value (no surrogate, at most U+10FFFF).
inline std::size_t write_utf8(char* out, char32_t c) {
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

// Appends the UTF-8 form of `c`; a surrogate or a value above U+10FFFF appends U+FFFD.
inline void append_utf8(std::string& out, char32_t c) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = kReplacementCharacter;
    char units[4];
    out.append(units, write_utf8(units, c));
}

}  // namespace ombly::text
