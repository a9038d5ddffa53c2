#include "base/text/utf16.h"

#include "base/text/utf8.h"

namespace ombly::text {

namespace {

void append_utf16(std::u16string& out, char32_t c) {
    if (c > 0xFFFF) {
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(c));
    }
}

}  // namespace

std::size_t utf16_length_lossy(std::string_view utf8) {
    std::size_t units = 0;
    std::size_t at = 0;
    while (at < utf8.size()) units += utf16_length(next_scalar(utf8, at).value_or(kReplacementCharacter));
    return units;
}

std::optional<std::u16string> to_utf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    std::size_t at = 0;
    while (at < utf8.size()) {
        const std::optional<char32_t> c = next_scalar(utf8, at);
        if (!c) return std::nullopt;
        append_utf16(out, *c);
    }
    return out;
}

std::u16string to_utf16_lossy(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    std::size_t at = 0;
    while (at < utf8.size()) append_utf16(out, next_scalar(utf8, at).value_or(kReplacementCharacter));
    return out;
}

std::string from_utf16_lossy(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size();) {
        char32_t c = units[i++];
        if (c >= 0xD800 && c <= 0xDBFF && i < units.size() && units[i] >= 0xDC00 && units[i] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i++] - 0xDC00);
        }
        append_utf8(out, c);  // a lone surrogate becomes U+FFFD there
    }
    return out;
}

}  // namespace ombly::text
