#include "build/canonical_property_keys.h"

#include "base/text/ascii_case.h"
#include "base/text/trim.h"
#include "base/text/utf8.h"
#include "platform/text/case_mapping.h"

namespace ombly::build {

namespace {

std::string kebab_lower(std::string_view segment) {
    std::string out;
    std::size_t at = 0;
    while (at < segment.size()) {
        const std::size_t start = at;
        const std::optional<char32_t> c = text::next_scalar(segment, at);
        if (!c) {
            // Not well-formed UTF-8: copy the bytes as they are.
            out.append(segment.substr(start, at - start));
        } else if (*c == '_') {
            out.push_back('-');
        } else if (platform::text::is_uppercase(*c)) {
            if (!out.empty()) out.push_back('-');
            for (const char32_t lower : platform::text::lower_of(*c)) text::append_utf8(out, lower);
        } else {
            out.append(segment.substr(start, at - start));
        }
    }
    for (char& c : out) c = text::ascii_lower(c);
    return out;
}

}  // namespace

std::vector<std::string> canonical_property_segments(std::string_view name) {
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = name.find('.', start);
        const std::string_view segment = name.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        segments.push_back(kebab_lower(text::trim_unicode_white_space(segment)));
        if (dot == std::string_view::npos) return segments;
        start = dot + 1;
    }
}

}  // namespace ombly::build
