#include "base/text/utf8.h"

namespace ombly::text {

std::size_t utf8_sequence_length(const char* at, const char* end) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(at);
    const auto available = static_cast<std::size_t>(end - at);
    const auto continuation = [](std::uint8_t byte) { return (byte & 0xC0) == 0x80; };
    const std::uint8_t lead = p[0];
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return available >= 2 && continuation(p[1]) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (available < 3 || !continuation(p[1]) || !continuation(p[2])) return 0;
        if (lead == 0xE0 && p[1] < 0xA0) return 0;  // overlong
        if (lead == 0xED && p[1] > 0x9F) return 0;  // surrogate
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (available < 4 || !continuation(p[1]) || !continuation(p[2]) || !continuation(p[3])) return 0;
        if (lead == 0xF0 && p[1] < 0x90) return 0;  // overlong
        if (lead == 0xF4 && p[1] > 0x8F) return 0;  // above U+10FFFF
        return 4;
    }
    return 0;
}

bool is_valid_utf8(std::string_view text) {
    std::size_t at = ascii_prefix_length(text);
    while (at < text.size()) {
        if (static_cast<std::uint8_t>(text[at]) < 0x80) {
            at += ascii_prefix_length(text.substr(at));
            continue;
        }
        if (!next_scalar(text, at)) return false;
    }
    return true;
}

}  // namespace ombly::text
