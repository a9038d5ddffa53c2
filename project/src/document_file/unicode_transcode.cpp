#include "document_file/unicode_transcode.h"

#include <cstdint>

namespace ombly::project::transcode {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Reads one scalar value at `pos`; on an error returns nothing and sets `pos` past the
// maximal subpart, as the WHATWG UTF-8 decoder does.
std::optional<char32_t> next_utf8(std::string_view s, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    const std::uint8_t lead = byte(pos++);
    if (lead < 0x80) return lead;
    int needed = 0;
    char32_t code = 0;
    std::uint8_t lower = 0x80, upper = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) { needed = 1; code = lead & 0x1F; }
    else if (lead >= 0xE0 && lead <= 0xEF) {
        needed = 2; code = lead & 0x0F;
        if (lead == 0xE0) lower = 0xA0;
        if (lead == 0xED) upper = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        needed = 3; code = lead & 0x07;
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

}  // namespace

std::optional<std::string> utf8_to_utf8(std::string_view bytes, bool strict) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t start = pos;
        if (next_utf8(bytes, pos)) {
            out.append(bytes.substr(start, pos - start));
        } else {
            if (strict) return std::nullopt;
            out.append(kReplacement);
        }
    }
    return out;
}

std::optional<std::string> utf16_to_utf8(std::string_view bytes, bool big_endian, bool strict) {
    std::string out;
    out.reserve(bytes.size());
    const auto unit = [&](std::size_t i) -> char16_t {
        const auto a = static_cast<std::uint8_t>(bytes[i]);
        const auto b = static_cast<std::uint8_t>(bytes[i + 1]);
        return big_endian ? static_cast<char16_t>((a << 8) | b) : static_cast<char16_t>((b << 8) | a);
    };
    std::size_t pos = 0;
    for (; pos + 1 < bytes.size(); pos += 2) {
        const char16_t u = unit(pos);
        if (u >= 0xD800 && u <= 0xDBFF && pos + 3 < bytes.size()) {
            const char16_t low = unit(pos + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                append_utf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                pos += 2;
                continue;
            }
        }
        if (u >= 0xD800 && u <= 0xDFFF) {
            if (strict) return std::nullopt;
            out.append(kReplacement);
            continue;
        }
        append_utf8(out, u);
    }
    if (pos < bytes.size()) {  // one byte left over
        if (strict) return std::nullopt;
        out.append(kReplacement);
    }
    return out;
}

std::optional<std::string> utf8_to_utf16(std::string_view text, bool big_endian) {
    std::string out;
    out.reserve(text.size() * 2);
    const auto put = [&](char16_t u) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out += big_endian ? hi : lo;
        out += big_endian ? lo : hi;
    };
    for (std::size_t pos = 0; pos < text.size();) {
        const std::optional<char32_t> c = next_utf8(text, pos);
        if (!c) return std::nullopt;
        if (*c >= 0x10000) {
            put(static_cast<char16_t>(0xD800 + ((*c - 0x10000) >> 10)));
            put(static_cast<char16_t>(0xDC00 + ((*c - 0x10000) & 0x3FF)));
        } else {
            put(static_cast<char16_t>(*c));
        }
    }
    return out;
}

}  // namespace ombly::project::transcode
