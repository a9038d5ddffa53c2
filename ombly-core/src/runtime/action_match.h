// Filtering of candidate actions by a typed query: the query's characters must appear in
// order within a candidate's texts, ignoring case, normalisation and the query's blanks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ombly {

struct ActionCandidate {
    std::vector<std::string> texts;  // searched in this order
};

// The input budget of one search: query <= 4096 bytes, <= 4096 candidates, <= 16 texts
// per candidate, total text bytes <= 2,097,152 (a sum that would overflow counts as over).
bool action_search_within_budget(std::string_view query, const std::vector<ActionCandidate>& candidates);

// Zero-based positions of the matching candidates, ascending. The needle is the query
// lower-cased, in Form C and without white space; a candidate matches when the needle is a
// subsequence of its prepared texts taken one after the other. An empty needle matches every
// candidate, even one without texts. A query that is not valid UTF-8 matches nothing, and a
// text that is not valid UTF-8 contributes no characters.
std::vector<std::uint64_t> matching_action_indices(std::string_view query,
                                                   const std::vector<ActionCandidate>& candidates);

}  // namespace ombly
