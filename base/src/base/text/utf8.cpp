#include "base/text/utf8.h"

namespace ombly::text {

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
