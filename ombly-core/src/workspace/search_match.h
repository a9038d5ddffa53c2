// One search hit, its JSON form and the total order in which ranked lists keep hits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/value.h"

namespace ombly::files {

struct MatchRange {
    std::uint64_t start = 0;   // UTF-16 code units into the matched name
    std::uint64_t length = 0;
};

struct SearchMatch {
    std::string kind;  // "file", "content", "type" or "symbol"
    std::string path;
    std::optional<std::uint64_t> line;
    std::string preview;
    std::vector<MatchRange> name_match_ranges;
    std::optional<std::string> symbol_name;
    std::optional<std::int32_t> matching_degree;
    std::optional<bool> is_ignored;
};

json::Value to_json(const SearchMatch& match);
// {"matches": [...]}
json::Value encode_search_matches(const std::vector<SearchMatch>& matches);

}  // namespace ombly::files

namespace ombly::search_paging {

// Negative, zero or positive: `a` sorts before, with or after `b` (better degree first, then
// path, line and symbol name).
int compare_matches(const files::SearchMatch& a, const files::SearchMatch& b);

}  // namespace ombly::search_paging
