#include "workspace/text_match.h"

#include "base/text/ascii_case.h"
#include "base/text/lossy_decode.h"
#include "base/text/trim.h"
#include "base/text/utf8.h"
#include "base/text/white_space.h"
#include "platform/text/case_mapping.h"

namespace ombly::files {

namespace unicode = platform::text;

std::string lowercase(std::string_view value) { return unicode::to_lower(value); }

namespace {

using text::ascii_lower;
using text::is_ascii;

struct AsciiFolded {
    std::string_view text;
    using value_type = char;
    static constexpr std::size_t npos = std::string_view::npos;
    std::size_t size() const { return text.size(); }
    char operator[](std::size_t i) const { return ascii_lower(text[i]); }
};

template <typename S>
bool wildcard(const S& pattern, const S& candidate) {
    using C = typename S::value_type;
    std::size_t p = 0;
    std::size_t c = 0;
    std::size_t star = S::npos;
    std::size_t resume = 0;
    while (c < candidate.size()) {
        if (p < pattern.size() && (pattern[p] == C('?') || (pattern[p] != C('*') && pattern[p] == candidate[c]))) {
            ++p;
            ++c;
        } else if (p < pattern.size() && pattern[p] == C('*')) {
            star = p++;
            resume = c;
        } else if (star != S::npos) {
            p = star + 1;
            c = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == C('*')) ++p;
    return p == pattern.size();
}

}  // namespace

bool wildcard_match(std::string_view pattern, std::string_view candidate) {
    if (is_ascii(pattern) && is_ascii(candidate)) {
        // "*suffix" without other wildcards is a suffix test (the common "*.ext" pattern).
        if (pattern.size() > 1 && pattern[0] == '*' && pattern.find_first_of("*?", 1) == std::string_view::npos) {
            const std::string_view suffix = pattern.substr(1);
            return candidate.size() >= suffix.size() &&
                   text::equals_ignoring_ascii_case(candidate.substr(candidate.size() - suffix.size()), suffix);
        }
        return wildcard(AsciiFolded{pattern}, AsciiFolded{candidate});
    }
    return wildcard(text::to_utf32_lossy(unicode::to_lower(pattern)), text::to_utf32_lossy(unicode::to_lower(candidate)));
}

bool path_in_scope(const std::vector<std::string>& scope, std::string_view path) {
    if (scope.empty()) return true;
    const std::string lowered = unicode::to_lower(path);
    for (const std::string& entry_text : scope) {
        if (entry_text.empty() || entry_text == ".") return true;
        const std::string entry = unicode::to_lower(entry_text);
        if (entry == lowered) return true;
        if (lowered.size() > entry.size() && lowered.starts_with(entry) && lowered[entry.size()] == '/') return true;
    }
    return false;
}

std::vector<std::string> split_comma_list(std::string_view value) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = value.find(',', start);
        const std::string_view piece = text::trim_unicode_white_space(value.substr(start, comma == std::string_view::npos ? value.npos : comma - start));
        if (!piece.empty()) out.emplace_back(piece);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

std::string_view line_at_offset(std::string_view value, std::size_t offset) {
    offset = std::min(offset, value.size());
    const std::size_t before = offset == 0 ? std::string_view::npos : value.rfind('\n', offset - 1);
    const std::size_t start = before == std::string_view::npos ? 0 : before + 1;
    std::size_t end = value.find('\n', offset);
    if (end == std::string_view::npos) end = value.size();
    return text::trim_unicode_white_space(value.substr(start, end - start));
}

}  // namespace ombly::files
