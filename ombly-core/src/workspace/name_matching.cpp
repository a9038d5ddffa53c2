#include "workspace/name_matching.h"

#include <climits>
#include <optional>

#include "platform/text/case_mapping.h"
#include "workspace/text_match.h"

namespace ombly::name_matching {

namespace text = platform::text;

namespace {

constexpr std::int32_t kEmpty = INT32_MIN;

bool is_ascii(std::string_view value) {
    for (unsigned char c : value) {
        if (c >= 0x80) return false;
    }
    return true;
}

char ascii_fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

std::string stem_of(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

bool equals_query_or_stem(std::string_view name, std::string_view query) {
    const std::string lowered_query = text::to_lower(query);
    return text::to_lower(name) == lowered_query || text::to_lower(stem_of(name)) == lowered_query;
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
    const std::string lowered_query = text::to_lower(query);
    if (lowered_query.empty()) return false;
    const std::u32string name = text::to_utf32(name_text);
    // Lowercase per character, remembering where each character's form starts.
    std::string lowered_name;
    std::vector<std::size_t> starts;
    for (char32_t c : name) {
        starts.push_back(lowered_name.size());
        for (char32_t l : text::lower_of(c)) text::append_utf8(lowered_name, l);
    }
    starts.push_back(lowered_name.size());
    const std::string whole_lowered = text::to_lower(name_text);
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
    if (whole_lowered == lowered_query || text::to_lower(stem_of(name_text)) == lowered_query) degree = 40000;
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
    if (!text::is_alphanumeric(p)) return true;
    if (text::is_uppercase(c) && (!text::is_uppercase(p) || (k + 1 < name.size() && text::is_lowercase(name[k + 1])))) {
        return true;
    }
    return text::is_numeric(c) && !text::is_numeric(p);
}

bool match_name(const MatchOptions& request, const files::SearchExpression& expression, std::string_view name_text,
                files::SearchMatch& hit) {
    if (request.case_sensitive || request.whole_words || request.regular_expression) {
        return expression.is_match(name_text);
    }
    const std::string_view q = files::trim_unicode(request.query);
    // Most names fail here: an ASCII query that is no case-folded subsequence of an ASCII name
    // cannot match by any rule below.
    if (is_ascii(q) && is_ascii(name_text)) {
        std::size_t qi = 0;
        for (std::size_t k = 0; k < name_text.size() && qi < q.size(); ++k) {
            qi += ascii_fold(name_text[k]) == ascii_fold(q[qi]) ? 1 : 0;
        }
        if (q.empty() || qi < q.size()) return false;
    }
    const std::u32string query = text::to_utf32(q);
    const std::u32string name = text::to_utf32(name_text);
    if (!query.empty() && name.size() >= query.size()) {
        std::vector<std::u32string> lq, ln;
        lq.reserve(query.size());
        for (char32_t c : query) lq.push_back(text::lower_of(c));
        ln.reserve(name.size());
        for (char32_t c : name) ln.push_back(text::lower_of(c));
        if (query.size() <= 256) {
            // Subsequence test first: most names fail here without a score table.
            std::size_t qi = 0;
            for (std::size_t k = 0; k < name.size() && qi < query.size(); ++k) {
                if (ln[k] == lq[qi]) ++qi;
            }
            if (qi == query.size()) {
                const std::size_t n = name.size();
                std::vector<std::uint8_t> starts(n);
                for (std::size_t k = 0; k < n; ++k) starts[k] = is_word_start(name, k);
                std::vector<std::vector<std::int32_t>> score(query.size(), std::vector<std::int32_t>(n, kEmpty));
                std::vector<std::vector<std::int64_t>> back(query.size(), std::vector<std::int64_t>(n, -1));
                for (std::size_t k = 0; k < n; ++k) {
                    if (ln[k] == lq[0]) score[0][k] = 100 - static_cast<std::int32_t>(k / 16) + (starts[k] ? 20 : 0);
                }
                for (std::size_t i = 1; i < query.size(); ++i) {
                    std::int64_t best = -1;
                    for (std::size_t k = 0; k < n; ++k) {
                        if (k > 0) {
                            const std::int32_t candidate = score[i - 1][k - 1];
                            if (candidate != kEmpty && (best < 0 || candidate > score[i - 1][static_cast<std::size_t>(best)])) {
                                best = static_cast<std::int64_t>(k - 1);
                            }
                        }
                        if (ln[k] != lq[i]) continue;
                        if (k >= 1 && score[i - 1][k - 1] != kEmpty) {
                            score[i][k] = score[i - 1][k - 1] + 100;
                            back[i][k] = static_cast<std::int64_t>(k - 1);
                        }
                        if (starts[k] && best >= 0) {
                            const std::int32_t jump = score[i - 1][static_cast<std::size_t>(best)] + 20;
                            if (jump > score[i][k]) {
                                score[i][k] = jump;
                                back[i][k] = best;
                            }
                        }
                    }
                }
                const auto& last = score.back();
                std::int64_t end = -1;
                for (std::size_t k = 0; k < n; ++k) {
                    if (last[k] != kEmpty && (end < 0 || last[k] > last[static_cast<std::size_t>(end)])) {
                        end = static_cast<std::int64_t>(k);
                    }
                }
                if (end >= 0) {
                    std::vector<std::size_t> positions(query.size());
                    std::int64_t at = end;
                    for (std::size_t i = query.size(); i-- > 0;) {
                        positions[i] = static_cast<std::size_t>(at);
                        if (i > 0) at = back[i][static_cast<std::size_t>(at)];
                    }
                    std::int32_t category = 20000;
                    if (equals_query_or_stem(name_text, q)) category = 40000;
                    else if (has_gap(positions)) category = 10000;
                    else if (positions.front() == 0) category = 30000;
                    hit.matching_degree = category + last[static_cast<std::size_t>(end)];
                    hit.name_match_ranges = merged_ranges(positions, name);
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
