#include "base/text/white_space.h"

#include "base/text/utf8.h"

namespace ombly::text {

std::size_t white_space_length_at(std::string_view text, std::size_t at) {
    const auto first = static_cast<unsigned char>(text[at]);
    if (first < 0x80) return is_ascii_white_space(static_cast<char>(first)) ? 1 : 0;
    std::size_t next = at;
    const std::optional<char32_t> c = next_scalar(text, next);
    return c && is_white_space(*c) ? next - at : 0;
}

bool contains_white_space(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        if (white_space_length_at(text, at) > 0) return true;
        std::size_t next = at;
        next_scalar(text, next);
        at = next;
    }
    return false;
}

}  // namespace ombly::text
