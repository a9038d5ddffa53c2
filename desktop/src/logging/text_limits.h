// Cutting texts at a character boundary, the one way the log shortens what it keeps.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ombly::logging {

// The largest length at or below `limit` that does not split a UTF-8 sequence.
inline std::size_t char_boundary_at_or_below(std::string_view text, std::size_t limit) {
    if (limit >= text.size()) return text.size();
    std::size_t at = limit;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0u) == 0x80u) --at;
    return at;
}

// A text longer than `longest` bytes is cut to at most `keep` bytes plus "…[truncated]".
inline std::string cap_text(std::string_view text, std::size_t longest, std::size_t keep) {
    if (text.size() <= longest) return std::string(text);
    std::string out(text.substr(0, char_boundary_at_or_below(text, keep)));
    out += "\xE2\x80\xA6[truncated]";
    return out;
}

}  // namespace ombly::logging
