#include "workspace/text_match.h"

#include "platform/text/case_mapping.h"
#include "platform/unicode.h"

namespace ombly::files {

namespace text = platform::text;

std::string lowercase(std::string_view value) { return text::to_lower(value); }

namespace {

bool is_ascii(std::string_view value) {
    for (unsigned char c : value) {
        if (c >= 0x80) return false;
    }
    return true;
}

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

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

bool ascii_iequal_text(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    }
    return true;
}

}  // namespace

bool wildcard_match(std::string_view pattern, std::string_view candidate) {
    if (is_ascii(pattern) && is_ascii(candidate)) {
        // "*suffix" without other wildcards is a suffix test (the common "*.ext" pattern).
        if (pattern.size() > 1 && pattern[0] == '*' && pattern.find_first_of("*?", 1) == std::string_view::npos) {
            const std::string_view suffix = pattern.substr(1);
            return candidate.size() >= suffix.size() &&
                   ascii_iequal_text(candidate.substr(candidate.size() - suffix.size()), suffix);
        }
        return wildcard(AsciiFolded{pattern}, AsciiFolded{candidate});
    }
    return wildcard(text::to_utf32(text::to_lower(pattern)), text::to_utf32(text::to_lower(candidate)));
}

bool path_in_scope(const std::vector<std::string>& scope, std::string_view path) {
    if (scope.empty()) return true;
    const std::string lowered = text::to_lower(path);
    for (const std::string& entry_text : scope) {
        if (entry_text.empty() || entry_text == ".") return true;
        const std::string entry = text::to_lower(entry_text);
        if (entry == lowered) return true;
        if (lowered.size() > entry.size() && lowered.starts_with(entry) && lowered[entry.size()] == '/') return true;
    }
    return false;
}

namespace {

// The scalar value ending at `end` and its byte length (invalid bytes count as one).
std::pair<char32_t, std::size_t> last_char(std::string_view text, std::size_t end) {
    std::size_t start = end - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80 && end - start < 4) --start;
    const std::u32string decoded = text::to_utf32(text.substr(start, end - start));
    if (decoded.size() != 1) return {U'\uFFFD', 1};
    return {decoded[0], end - start};
}

std::pair<char32_t, std::size_t> first_char(std::string_view text, std::size_t start) {
    const auto lead = static_cast<unsigned char>(text[start]);
    std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    length = std::min(length, text.size() - start);
    const std::u32string decoded = text::to_utf32(text.substr(start, length));
    if (decoded.size() != 1) return {U'\uFFFD', 1};
    return {decoded[0], length};
}

}  // namespace

std::string_view trim_unicode(std::string_view value) {
    std::size_t begin = 0;
    std::size_t end = value.size();
    while (begin < end) {
        const unsigned char c = static_cast<unsigned char>(value[begin]);
        if (c < 0x80) {
            if (c == ' ' || (c >= '\t' && c <= '\r')) {
                ++begin;
                continue;
            }
            break;
        }
        auto [ch, length] = first_char(value, begin);
        if (!platform::is_white_space(ch)) break;
        begin += length;
    }
    while (end > begin) {
        const unsigned char c = static_cast<unsigned char>(value[end - 1]);
        if (c < 0x80) {
            if (c == ' ' || (c >= '\t' && c <= '\r')) {
                --end;
                continue;
            }
            break;
        }
        auto [ch, length] = last_char(value, end);
        if (!platform::is_white_space(ch)) break;
        end -= length;
    }
    return value.substr(begin, end - begin);
}

std::vector<std::string> split_comma_list(std::string_view value) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = value.find(',', start);
        const std::string_view piece = trim_unicode(value.substr(start, comma == std::string_view::npos ? value.npos : comma - start));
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
    return trim_unicode(value.substr(start, end - start));
}

}  // namespace ombly::files
