#include "base/text/utf8.h"

namespace ombly::text {

std::size_t utf8_sequence_length(const char* at, const char* end) {
    const std::string_view rest(at, static_cast<std::size_t>(end - at));
    std::size_t next = 0;
    return next_scalar(rest, next) ? next : 0;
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
