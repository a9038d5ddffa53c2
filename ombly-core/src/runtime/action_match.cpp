#include "runtime/action_match.h"

#include <cstddef>
#include <optional>
#include <utility>

#include "platform/unicode.h"

namespace ombly {
namespace {

constexpr std::size_t max_query_bytes = 4096;
constexpr std::size_t max_candidates = 4096;
constexpr std::size_t max_texts_per_candidate = 16;
constexpr std::size_t max_total_text_bytes = 2 * 1024 * 1024;

std::optional<std::u32string> prepare_needle(std::string_view query) {
    auto folded = platform::fold_case_nfc(query);
    if (!folded) return std::nullopt;
    std::u32string needle = std::move(folded).value();
    std::erase_if(needle, [](char32_t c) { return platform::is_white_space(c); });
    return needle;
}

// Walks one prepared text, advancing `matched` (below the needle's length on entry) over
// every needle character found in order; the first occurrence is as good as any other.
std::size_t advance_match(std::u32string_view needle, std::size_t matched, std::u32string_view text) {
    for (const char32_t c : text) {
        if (c == needle[matched] && ++matched == needle.size()) break;
    }
    return matched;
}

// Texts are prepared lazily, so a candidate that matches early costs nothing for the rest.
bool candidate_matches(std::u32string_view needle, const ActionCandidate& candidate) {
    std::size_t matched = 0;
    for (const std::string& text : candidate.texts) {
        const auto prepared = platform::fold_case_nfc(text);
        if (!prepared) continue;
        matched = advance_match(needle, matched, *prepared);
        if (matched == needle.size()) return true;
    }
    return false;
}

std::vector<std::uint64_t> all_indices(std::size_t count) {
    std::vector<std::uint64_t> indices(count);
    for (std::size_t at = 0; at < count; ++at) indices[at] = at;
    return indices;
}

}  // namespace

bool action_search_within_budget(std::string_view query, const std::vector<ActionCandidate>& candidates) {
    if (query.size() > max_query_bytes || candidates.size() > max_candidates) return false;
    std::size_t total = 0;
    for (const ActionCandidate& candidate : candidates) {
        if (candidate.texts.size() > max_texts_per_candidate) return false;
        for (const std::string& text : candidate.texts) {
            // Compared against the room left, so the sum itself can never overflow.
            if (text.size() > max_total_text_bytes - total) return false;
            total += text.size();
        }
    }
    return true;
}

std::vector<std::uint64_t> matching_action_indices(std::string_view query,
                                                   const std::vector<ActionCandidate>& candidates) {
    const auto needle = prepare_needle(query);
    if (!needle) return {};
    if (needle->empty()) return all_indices(candidates.size());

    std::vector<std::uint64_t> indices;
    for (std::size_t at = 0; at < candidates.size(); ++at) {
        if (candidate_matches(*needle, candidates[at])) indices.push_back(at);
    }
    return indices;
}

}  // namespace ombly
