#include "workspace/name_matching.h"

#include <climits>
#include <optional>

#include "base/text/ascii_case.h"
#include "base/text/lossy_decode.h"
#include "base/text/trim.h"
#include "base/text/utf16.h"
#include "base/text/utf8.h"
#include "platform/text/case_mapping.h"
#include "workspace/text_match.h"

namespace ombly::name_matching {

namespace unicode = platform::text;

namespace {

constexpr std::int32_t kEmpty = INT32_MIN;

bool is_ascii(std::string_view value) {
    for (unsigned char c : value) {
        if (c >= 0x80) return false;
    }
    return true;
}

std::string stem_of(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

bool equals_query_or_stem(std::string_view name, std::string_view query) {
    const std::string lowered_query = unicode::to_lower(query);
    return unicode::to_lower(name) == lowered_query || unicode::to_lower(stem_of(name)) == lowered_query;
}

std::vector<std::uint64_t> utf16_offsets(const std::u32string& name) {
    std::vector<std::uint64_t> out(name.size() + 1, 0);
    for (std::size_t i = 0; i < name.size(); ++i) out[i + 1] = out[i] + text::utf16_length(name[i]);
    return out;
}

std::vector<files::MatchRange> merged_ranges(const std::vector<std::size_t>& positions, const std::u32string& name) {
    const auto offsets = utf16_offsets(name);
    std::vector<files::MatchRange> out;
    for (std::size_t k : positions) {
        const std::uint64_t start = offsets[k];
        const std::uint64_t length = offsets[k + 1] - offsets[k];
        if (!out.empty() && out.back().start + out.back().length == start) out.back().length += length;
        else out.push_back({start, length});
    }
    return out;
}

bool fallback(std::string_view query, std::string_view name_text, files::SearchMatch& hit) {
    if (is_ascii(query) && is_ascii(name_text)) return false;
    const std::string lowered_query = unicode::to_lower(query);
    if (lowered_query.empty()) return false;
    const std::u32string name = text::to_utf32_lossy(name_text);
    // Lowercase per character, remembering where each character's form starts.
    std::string lowered_name;
    std::vector<std::size_t> starts;
    for (char32_t c : name) {
        starts.push_back(lowered_name.size());
        for (char32_t l : unicode::lower_of(c)) text::append_utf8(lowered_name, l);
    }
    starts.push_back(lowered_name.size());
    const std::string whole_lowered = unicode::to_lower(name_text);
    const std::size_t at = whole_lowered.find(lowered_query);
    if (at == std::string::npos) return false;
    const std::size_t end = at + lowered_query.size();
    const auto offsets = utf16_offsets(name);
    std::optional<std::size_t> first;
    std::uint64_t length = 0;
    for (std::size_t k = 0; k < name.size(); ++k) {
        if (starts[k] < end && starts[k + 1] > at) {
            if (!first) first = k;
            length += offsets[k + 1] - offsets[k];
        }
    }
    if (!first) return false;
    std::int32_t degree = 20000;
    if (whole_lowered == lowered_query || unicode::to_lower(stem_of(name_text)) == lowered_query) degree = 40000;
    else if (at == 0) degree = 30000;
    hit.matching_degree = degree;
    hit.name_match_ranges = {files::MatchRange{offsets[*first], length}};
    return true;
}

}  // namespace

bool has_gap(const std::vector<std::size_t>& positions) {
    for (std::size_t i = 1; i < positions.size(); ++i) {
        if (positions[i] != positions[i - 1] + 1) return true;
    }
    return false;
}

bool is_word_start(const std::u32string& name, std::size_t k) {
    if (k == 0) return true;
    const char32_t p = name[k - 1];
    const char32_t c = name[k];
    if (!unicode::is_alphanumeric(p)) return true;
    if (unicode::is_uppercase(c) && (!unicode::is_uppercase(p) || (k + 1 < name.size() && unicode::is_lowercase(name[k + 1])))) {
        return true;
    }
    return unicode::is_numeric(c) && !unicode::is_numeric(p);
}

namespace {

struct Scratch {
    std::vector<std::int32_t> score;
    std::vector<std::int64_t> back;
    std::vector<std::uint8_t> starts;
};

// The dynamic program over positions: `equal(k, i)` tells whether name position k matches
// query position i; answers the positions of the best path and its score, or none.
template <typename Equal>
std::optional<std::pair<std::vector<std::size_t>, std::int32_t>> best_path(std::size_t n, std::size_t m,
                                                                          const std::vector<std::uint8_t>& starts,
                                                                          Equal equal) {
    thread_local Scratch scratch;
    scratch.score.assign(n * m, kEmpty);
    scratch.back.assign(n * m, -1);
    auto score = [&](std::size_t i, std::size_t k) -> std::int32_t& { return scratch.score[i * n + k]; };
    auto back = [&](std::size_t i, std::size_t k) -> std::int64_t& { return scratch.back[i * n + k]; };
    for (std::size_t k = 0; k < n; ++k) {
        if (equal(k, 0)) score(0, k) = 100 - static_cast<std::int32_t>(k / 16) + (starts[k] ? 20 : 0);
    }
    for (std::size_t i = 1; i < m; ++i) {
        std::int64_t best = -1;
        for (std::size_t k = 0; k < n; ++k) {
            if (k > 0) {
                const std::int32_t candidate = score(i - 1, k - 1);
                if (candidate != kEmpty && (best < 0 || candidate > score(i - 1, static_cast<std::size_t>(best)))) {
                    best = static_cast<std::int64_t>(k - 1);
                }
            }
            if (!equal(k, i)) continue;
            if (k >= 1 && score(i - 1, k - 1) != kEmpty) {
                score(i, k) = score(i - 1, k - 1) + 100;
                back(i, k) = static_cast<std::int64_t>(k - 1);
            }
            if (starts[k] && best >= 0) {
                const std::int32_t jump = score(i - 1, static_cast<std::size_t>(best)) + 20;
                if (jump > score(i, k)) {
                    score(i, k) = jump;
                    back(i, k) = best;
                }
            }
        }
    }
    std::int64_t end = -1;
    for (std::size_t k = 0; k < n; ++k) {
        if (score(m - 1, k) != kEmpty && (end < 0 || score(m - 1, k) > score(m - 1, static_cast<std::size_t>(end)))) {
            end = static_cast<std::int64_t>(k);
        }
    }
    if (end < 0) return std::nullopt;
    std::vector<std::size_t> positions(m);
    std::int64_t at = end;
    for (std::size_t i = m; i-- > 0;) {
        positions[i] = static_cast<std::size_t>(at);
        if (i > 0) at = back(i, static_cast<std::size_t>(at));
    }
    return std::pair{std::move(positions), score(m - 1, static_cast<std::size_t>(end))};
}

bool ascii_alnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }
bool ascii_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool ascii_lower(char c) { return c >= 'a' && c <= 'z'; }
bool ascii_digit(char c) { return c >= '0' && c <= '9'; }

// The word-start rule for ASCII names, where the Unicode properties are the ASCII classes.
bool ascii_word_start(std::string_view name, std::size_t k) {
    if (k == 0) return true;
    const char p = name[k - 1];
    const char c = name[k];
    if (!ascii_alnum(p)) return true;
    if (ascii_upper(c) && (!ascii_upper(p) || (k + 1 < name.size() && ascii_lower(name[k + 1])))) return true;
    return ascii_digit(c) && !ascii_digit(p);
}

std::int32_t category_of(std::string_view name, std::string_view query, const std::vector<std::size_t>& positions) {
    if (equals_query_or_stem(name, query)) return 40000;
    if (has_gap(positions)) return 10000;
    return positions.front() == 0 ? 30000 : 20000;
}

// Names and queries of ASCII characters only: one byte is one character and one UTF-16 unit.
bool match_ascii(std::string_view q, std::string_view name, files::SearchMatch& hit) {
    const std::size_t n = name.size();
    const std::size_t m = q.size();
    if (m > 256) {
        for (std::size_t start = 0; start + m <= n; ++start) {
            bool equal = true;
            for (std::size_t i = 0; i < m && equal; ++i) equal = text::ascii_lower(name[start + i]) == text::ascii_lower(q[i]);
            if (!equal) continue;
            hit.matching_degree = 10000;
            hit.name_match_ranges = {files::MatchRange{start, m}};
            return true;
        }
        return false;
    }
    thread_local std::vector<std::uint8_t> starts;
    starts.resize(n);
    for (std::size_t k = 0; k < n; ++k) starts[k] = ascii_word_start(name, k);
    auto found = best_path(n, m, starts, [&](std::size_t k, std::size_t i) { return text::ascii_lower(name[k]) == text::ascii_lower(q[i]); });
    if (!found) return false;
    hit.matching_degree = category_of(name, q, found->first) + found->second;
    std::vector<files::MatchRange> ranges;
    for (std::size_t k : found->first) {
        if (!ranges.empty() && ranges.back().start + ranges.back().length == k) ++ranges.back().length;
        else ranges.push_back({k, 1});
    }
    hit.name_match_ranges = std::move(ranges);
    return true;
}

}  // namespace

bool match_name(const MatchOptions& request, const files::SearchExpression& expression, std::string_view name_text,
                files::SearchMatch& hit) {
    if (request.case_sensitive || request.whole_words || request.regular_expression) {
        return expression.is_match(name_text);
    }
    const std::string_view q = text::trim_unicode_white_space(request.query);
    if (is_ascii(q) && is_ascii(name_text)) {
        // Most names fail here: a query that is no case-folded subsequence cannot match.
        std::size_t qi = 0;
        for (std::size_t k = 0; k < name_text.size() && qi < q.size(); ++k) {
            qi += text::ascii_lower(name_text[k]) == text::ascii_lower(q[qi]) ? 1 : 0;
        }
        if (q.empty() || qi < q.size()) return false;
        return match_ascii(q, name_text, hit);
    }
    const std::u32string query = text::to_utf32_lossy(q);
    const std::u32string name = text::to_utf32_lossy(name_text);
    if (!query.empty() && name.size() >= query.size()) {
        std::vector<std::u32string> lq, ln;
        lq.reserve(query.size());
        for (char32_t c : query) lq.push_back(unicode::lower_of(c));
        ln.reserve(name.size());
        for (char32_t c : name) ln.push_back(unicode::lower_of(c));
        if (query.size() <= 256) {
            std::size_t qi = 0;
            for (std::size_t k = 0; k < name.size() && qi < query.size(); ++k) {
                if (ln[k] == lq[qi]) ++qi;
            }
            if (qi == query.size()) {
                std::vector<std::uint8_t> starts(name.size());
                for (std::size_t k = 0; k < name.size(); ++k) starts[k] = is_word_start(name, k);
                auto found = best_path(name.size(), query.size(), starts,
                                       [&](std::size_t k, std::size_t i) { return ln[k] == lq[i]; });
                if (found) {
                    hit.matching_degree = category_of(name_text, q, found->first) + found->second;
                    hit.name_match_ranges = merged_ranges(found->first, name);
                    return true;
                }
            }
        } else {
            for (std::size_t start = 0; start + query.size() <= name.size(); ++start) {
                bool equal = true;
                for (std::size_t i = 0; i < query.size() && equal; ++i) equal = ln[start + i] == lq[i];
                if (!equal) continue;
                const auto offsets = utf16_offsets(name);
                hit.matching_degree = 10000;
                hit.name_match_ranges = {
                    files::MatchRange{offsets[start], offsets[start + query.size()] - offsets[start]}};
                return true;
            }
        }
    }
    return fallback(q, name_text, hit);
}

}  // namespace ombly::name_matching
