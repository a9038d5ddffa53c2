#include "diagnostics/query_v2_prefilter.h"

#include <algorithm>

#include "platform/text/case_mapping.h"
#include "diagnostics/record.h"

namespace ombly::diagnostics::query_v2 {

namespace {

constexpr auto kFold = [] {
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return table;
}();

// What redaction writes into a text, lower-cased as the search sees it.
constexpr std::string_view kInsertedTexts[] = {"=<redacted>", "<redacted>", "<home>"};
// What redaction writes into a value, as a field filter compares it.
constexpr std::string_view kPlaceholders[] = {"<redacted>", "<HOME>"};

// Whether an occurrence of `needle` could share at least one character with `inserted`.
bool could_overlap(std::string_view needle, std::string_view inserted) {
    const auto n = static_cast<std::ptrdiff_t>(needle.size());
    const auto m = static_cast<std::ptrdiff_t>(inserted.size());
    for (std::ptrdiff_t shift = 1 - n; shift < m; ++shift) {  // needle[i] lies over inserted[i + shift]
        bool agrees = true;
        for (std::ptrdiff_t i = std::max<std::ptrdiff_t>(0, -shift); i < n && i + shift < m && agrees; ++i) {
            agrees = needle[static_cast<std::size_t>(i)] == inserted[static_cast<std::size_t>(i + shift)];
        }
        if (agrees) return true;
    }
    return false;
}

// A search text whose every occurrence lies inside one field's text and outside what
// redaction wrote: then a plain line holds it wherever the record's search text does.
bool is_line_local(std::string_view needle) {
    for (char c : needle) {
        const auto b = static_cast<unsigned char>(c);
        // The separators of the search text, and what only an escape can stand for.
        if (b < 0x20 || b == 0x7F || c == ' ' || c == '{' || c == '}' || c == ',' || c == ':' || c == '"' || c == '\\')
            return false;
    }
    for (std::string_view inserted : kInsertedTexts) {
        if (could_overlap(needle, inserted)) return false;
    }
    return true;
}

bool is_reserved_field(std::string_view key) {
    return key == "level" || key == "event" || key == "seq" || key == "msg" || key == "ts" || key == "op";
}

// A value has one written form when nothing in it needs an escape; and redaction gave the
// record that value only if it left the value alone, when the value holds no placeholder.
bool has_one_written_form(std::string_view value) {
    for (std::size_t i = 0; i < value.size(); ++i) {
        const auto b = static_cast<unsigned char>(value[i]);
        if (b < 0x20 || b == 0x7F || b == '"' || b == '\\') return false;
        if (b == 0xC2 && i + 1 < value.size() && static_cast<unsigned char>(value[i + 1]) <= 0x9F) return false;
    }
    for (std::string_view placeholder : kPlaceholders) {
        if (value.find(placeholder) != std::string_view::npos) return false;
    }
    return true;
}

}  // namespace

RawSearch::RawSearch(std::string pattern, bool ignore_case) : pattern_(std::move(pattern)), ignore_case_(ignore_case) {
    if (ignore_case_) {
        for (char& c : pattern_) c = static_cast<char>(kFold[static_cast<unsigned char>(c)]);
    }
    if (pattern_.size() < 2) return;
    const std::size_t longest = std::min<std::size_t>(pattern_.size() - 1, 0xFFFF);
    shift_.assign(1u << 16, static_cast<std::uint16_t>(longest));
    const auto* bytes = reinterpret_cast<const unsigned char*>(pattern_.data());
    for (std::size_t i = 0; i + 2 <= pattern_.size(); ++i) {
        const std::size_t shift = pattern_.size() - 2 - i;
        if (shift < longest) shift_[pair_of(bytes + i)] = static_cast<std::uint16_t>(shift);
    }
}

unsigned RawSearch::pair_of(const unsigned char* at) const {
    return ignore_case_ ? (unsigned{kFold[at[0]]} << 8) | kFold[at[1]] : (unsigned{at[0]} << 8) | at[1];
}

std::size_t RawSearch::find(std::string_view text, std::size_t from) const {
    const std::size_t n = pattern_.size();
    if (from > text.size()) return std::string_view::npos;
    if (n == 0) return from;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const auto* pattern = reinterpret_cast<const unsigned char*>(pattern_.data());
    const auto equal = [&](std::size_t at) {
        for (std::size_t i = 0; i < n; ++i) {
            const unsigned char c = ignore_case_ ? kFold[bytes[at + i]] : bytes[at + i];
            if (c != pattern[i]) return false;
        }
        return true;
    };
    if (n == 1) {
        for (std::size_t at = from; at < text.size(); ++at) {
            if (equal(at)) return at;
        }
        return std::string_view::npos;
    }
    for (std::size_t at = from; at + n <= text.size();) {
        const std::size_t shift = shift_[pair_of(bytes + at + n - 2)];
        if (shift == 0) {
            if (equal(at)) return at;
            at += 1;
        } else {
            at += shift;
        }
    }
    return std::string_view::npos;
}

LinePrefilter make_line_prefilter(std::string_view needle, const std::map<std::string, std::string>& fields,
                                  std::string_view channel) {
    LinePrefilter prefilter;
    // A channel that holds the search text matches every record of the source.
    if (!needle.empty() && is_line_local(needle) && platform::text::to_simple_lower(channel).find(needle) == std::string::npos)
        prefilter.plain_line_patterns.emplace_back(std::string(needle), true);
    for (const auto& [key, value] : fields) {
        if (is_reserved_field(key) || !has_one_written_form(value)) continue;
        prefilter.line_patterns.emplace_back(" " + key + "=" + record::encode_value(value), false);
    }
    return prefilter;
}

PrefilterCursor::PrefilterCursor(const LinePrefilter& prefilter, std::string_view text)
    : prefilter_(prefilter),
      text_(text),
      plain_next_(prefilter.plain_line_patterns.size(), 0),
      next_(prefilter.line_patterns.size(), 0) {
    for (std::size_t i = 0; i < plain_next_.size(); ++i)
        plain_next_[i] = prefilter.plain_line_patterns[i].find(text, 0);
    for (std::size_t i = 0; i < next_.size(); ++i) next_[i] = prefilter.line_patterns[i].find(text, 0);
}

bool PrefilterCursor::holds(const RawSearch& search, std::size_t& next, std::size_t begin, std::size_t end) const {
    if (next != std::string_view::npos && next < begin) next = search.find(text_, begin);
    return next != std::string_view::npos && next + search.size() <= end;
}

bool PrefilterCursor::may_match(std::size_t begin, std::size_t end, bool plain) {
    for (std::size_t i = 0; i < next_.size(); ++i) {
        if (!holds(prefilter_.line_patterns[i], next_[i], begin, end)) return false;
    }
    if (!plain) return true;
    for (std::size_t i = 0; i < plain_next_.size(); ++i) {
        if (!holds(prefilter_.plain_line_patterns[i], plain_next_[i], begin, end)) return false;
    }
    return true;
}

}  // namespace ombly::diagnostics::query_v2
