// Reading and writing one Unicode scalar value in UTF-8, shared by every conversion of the
// document layer. Inline because the converters call them once per character.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace ombly::project::transcode {

inline constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

// Writes the UTF-8 form of `c` at `out`, which has room for four bytes; returns its length.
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

inline void append_utf8(std::string& out, char32_t c) {
    char units[4];
    out.append(units, write_utf8(units, c));
}

// Reads one scalar value at `pos`; on an error returns nothing and sets `pos` past the
// maximal subpart, as the WHATWG UTF-8 decoder does.
inline std::optional<char32_t> next_utf8(std::string_view s, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    // Well-formed two- and three-byte sequences without range exceptions, the common case
    // of non-Latin text, take one test of their continuation bytes.
    if (pos + 2 < s.size()) {
        const std::uint8_t first = byte(pos), second = byte(pos + 1), third = byte(pos + 2);
        if (first >= 0xC2 && first <= 0xDF && (second & 0xC0) == 0x80) {
            pos += 2;
            return static_cast<char32_t>(((first & 0x1F) << 6) | (second & 0x3F));
        }
        if (first >= 0xE1 && first != 0xED && first <= 0xEF && ((second & 0xC0) | ((third & 0xC0) >> 2)) == 0xA0) {
            pos += 3;
            return static_cast<char32_t>(((first & 0x0F) << 12) | ((second & 0x3F) << 6) | (third & 0x3F));
        }
    }
    const std::uint8_t lead = byte(pos++);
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
        if (pos >= s.size() || byte(pos) < lower || byte(pos) > upper) return std::nullopt;
        code = (code << 6) | (byte(pos++) & 0x3F);
        lower = 0x80;
        upper = 0xBF;
    }
    return code;
}

// The length of the run of ASCII bytes at the start of `s`, eight bytes at a time.
inline std::size_t ascii_run(std::string_view s) {
    std::size_t n = 0;
    for (; n + 8 <= s.size(); n += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, s.data() + n, sizeof word);
        if (word & 0x8080808080808080ull) break;
    }
    while (n < s.size() && static_cast<std::uint8_t>(s[n]) < 0x80) ++n;
    return n;
}

}  // namespace ombly::project::transcode
