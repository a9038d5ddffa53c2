#include "diagnostics/lower_case.h"

#include <unicode/uchar.h>

#include "json/utf8.h"

namespace ombly::diagnostics {

namespace {

char32_t decode(const char* at, std::size_t length) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(at);
    switch (length) {
        case 2: return ((bytes[0] & 0x1Fu) << 6) | (bytes[1] & 0x3Fu);
        case 3: return ((bytes[0] & 0x0Fu) << 12) | ((bytes[1] & 0x3Fu) << 6) | (bytes[2] & 0x3Fu);
        default:
            return ((bytes[0] & 0x07u) << 18) | ((bytes[1] & 0x3Fu) << 12) | ((bytes[2] & 0x3Fu) << 6) |
                   (bytes[3] & 0x3Fu);
    }
}

}  // namespace

void append_lower(std::string& out, std::string_view text) {
    // ASCII runs are copied in one go, then lower-cased in place.
    std::size_t ascii = 0;
    while (ascii < text.size() && static_cast<unsigned char>(text[ascii]) < 0x80) ++ascii;
    const std::size_t base = out.size();
    out.append(text.data(), ascii);
    for (std::size_t i = base; i < out.size(); ++i) {
        if (out[i] >= 'A' && out[i] <= 'Z') out[i] = static_cast<char>(out[i] + 32);
    }
    text.remove_prefix(ascii);
    const char* at = text.data();
    const char* end = text.data() + text.size();
    while (at < end) {
        const auto c = static_cast<unsigned char>(*at);
        if (c < 0x80) {
            out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : static_cast<char>(c));
            ++at;
            continue;
        }
        const std::size_t length = json::utf8_sequence_length(at, end);
        if (length == 0) {
            out.push_back(static_cast<char>(c));
            ++at;
            continue;
        }
        const auto lower = static_cast<std::uint32_t>(u_tolower(static_cast<UChar32>(decode(at, length))));
        json::append_utf8(out, lower);
        at += length;
    }
}

std::string to_lower(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    append_lower(out, text);
    return out;
}

}  // namespace ombly::diagnostics
