// Fuzzy, case-insensitive ranking of a file or symbol name against the query: a matching
// degree (higher is better) and the highlighted ranges of the name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "workspace/search_expression.h"
#include "workspace/search_match.h"

namespace ombly::name_matching {

struct MatchOptions {
    std::string_view query;
    bool case_sensitive = false;
    bool whole_words = false;
    bool regular_expression = false;
};

bool match_name(const MatchOptions& request, const files::SearchExpression& expression, std::string_view name,
                files::SearchMatch& hit);
bool has_gap(const std::vector<std::size_t>& positions);
bool is_word_start(const std::u32string& name, std::size_t k);

}  // namespace ombly::name_matching
