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

inline void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        const char units[] = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
        out.append(units, 2);
    } else if (c < 0x10000) {
        const char units[] = {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                              static_cast<char>(0x80 | (c & 0x3F))};
        out.append(units, 3);
    } else {
        const char units[] = {static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
                              static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
        out.append(units, 4);
    }
}

// Reads one scalar value at `pos`; on an error returns nothing and sets `pos` past the
// maximal subpart, as the WHATWG UTF-8 decoder does.
inline std::optional<char32_t> next_utf8(std::string_view s, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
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
