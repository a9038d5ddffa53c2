#include "document_file/unicode_transcode.h"

#include <cstdint>

#include "base/text/lossy_decode.h"
#include "base/text/utf8.h"

namespace ombly::project::transcode {

bool is_utf8(std::string_view bytes) { return text::is_valid_utf8(bytes); }

std::optional<std::string> utf8_to_utf8(std::string_view bytes, bool strict) {
    if (text::is_valid_utf8(bytes)) return std::string(bytes);
    if (strict) return std::nullopt;
    return text::decode_utf8_lossy(bytes);
}

std::optional<std::string> utf16_to_utf8(std::string_view bytes, bool big_endian, bool strict) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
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
                text::append_utf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                pos += 2;
                continue;
            }
        }
        if (u >= 0xD800 && u <= 0xDFFF) {
            if (strict) return std::nullopt;
            out.append(text::kReplacementUtf8);
            // A high half whose partner was cut short shares one error with the odd byte behind it.
            if (u <= 0xDBFF && pos + 3 == bytes.size()) return out;
            continue;
        }
        text::append_utf8(out, u);
    }
    if (pos < bytes.size()) {  // one byte left over
        if (strict) return std::nullopt;
        out.append(text::kReplacementUtf8);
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
        const std::optional<char32_t> c = text::next_scalar(text, pos);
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
