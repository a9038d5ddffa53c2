// Cutting texts at a character boundary, the one way the log shortens what it keeps.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/text/utf8.h"

namespace ombly::logging {

// A text longer than `longest` bytes is cut to at most `keep` bytes plus "…[truncated]".
inline std::string cap_text(std::string_view text, std::size_t longest, std::size_t keep) {
    if (text.size() <= longest) return std::string(text);
    std::string out(text.substr(0, text::utf8_boundary_at_or_below(text, keep)));
    out += "\xE2\x80\xA6[truncated]";
    return out;
}

}  // namespace ombly::logging
