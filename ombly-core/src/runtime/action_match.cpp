#include "runtime/action_match.h"

#include <cstddef>
#include <optional>
#include <utility>

#include "base/text/white_space.h"
#include "platform/text/case_folding.h"

namespace ombly {
namespace {

constexpr std::size_t max_query_bytes = 4096;
constexpr std::size_t max_candidates = 4096;
constexpr std::size_t max_texts_per_candidate = 16;
constexpr std::size_t max_total_text_bytes = 2 * 1024 * 1024;

// The lower-case mapping writes a word-final capital sigma as the final form; whether a sigma
// ends a word depends on what follows it, which differs between a query being typed and the
// text it should find ("ΟΔΟΣ" against "ΟΔΟΣΤ"). Both sides use the medial form so that the
// search stays blind to case.
std::optional<std::u32string> prepare(std::string_view text) {
    auto folded = platform::text::fold_case_nfc(text);
    if (!folded) return std::nullopt;
    std::u32string prepared = std::move(folded).value();
    for (char32_t& c : prepared) {
        if (c == U'\u03C2') c = U'\u03C3';
    }
    return prepared;
}

std::optional<std::u32string> prepare_needle(std::string_view query) {
    auto needle = prepare(query);
    if (!needle) return std::nullopt;
    std::erase_if(*needle, [](char32_t c) { return text::is_white_space(c); });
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
        const auto prepared = prepare(text);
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
