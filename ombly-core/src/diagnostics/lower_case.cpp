#include "diagnostics/lower_case.h"

#include "base/text/ascii_case.h"
#include "base/text/utf8.h"
#include "platform/text/case_mapping.h"

namespace ombly::diagnostics {

void append_lower(std::string& out, std::string_view text) {
    // ASCII runs are copied in one go, then lower-cased in place.
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t ascii = text::ascii_prefix_length(text.substr(at));
        const std::size_t base = out.size();
        out.append(text.substr(at, ascii));
        for (std::size_t i = base; i < out.size(); ++i) out[i] = text::ascii_lower(out[i]);
        at += ascii;
        if (at == text.size()) break;
        const std::size_t start = at;
        const std::optional<char32_t> c = text::next_scalar(text, at);
        if (c) {
            text::append_utf8(out, platform::text::simple_lower_of(*c));
        } else {
            out.append(text.substr(start, at - start));
        }
    }
}

std::string to_lower(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    append_lower(out, text);
    return out;
}

}  // namespace ombly::diagnostics
