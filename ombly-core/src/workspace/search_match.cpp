#include "workspace/search_match.h"

namespace ombly::files {

json::Value to_json(const SearchMatch& match) {
    json::Object out;
    out.append_new("kind", json::Value(match.kind));
    out.append_new("path", json::Value(match.path));
    out.append_new("line", match.line ? json::Value(*match.line) : json::Value());
    out.append_new("preview", json::Value(match.preview));
    if (match.symbol_name) out.append_new("symbolName", json::Value(*match.symbol_name));
    if (!match.name_match_ranges.empty()) {
        json::Array ranges;
        for (const MatchRange& range : match.name_match_ranges) {
            json::Object item;
            item.append_new("start", json::Value(range.start));
            item.append_new("length", json::Value(range.length));
            ranges.push_back(json::Value(std::move(item)));
        }
        out.append_new("nameMatchRanges", json::Value(std::move(ranges)));
    }
    if (match.matching_degree) out.append_new("matchingDegree", json::Value(*match.matching_degree));
    if (match.is_ignored) out.append_new("isIgnored", json::Value(*match.is_ignored));
    return json::Value(std::move(out));
}

json::Value encode_search_matches(const std::vector<SearchMatch>& matches) {
    json::Array items;
    items.reserve(matches.size());
    for (const SearchMatch& match : matches) items.push_back(to_json(match));
    json::Object out;
    out.append_new("matches", json::Value(std::move(items)));
    return json::Value(std::move(out));
}

}  // namespace ombly::files

namespace ombly::search_paging {

int compare_matches(const files::SearchMatch& a, const files::SearchMatch& b) {
    if (a.matching_degree.has_value() != b.matching_degree.has_value()) return a.matching_degree ? -1 : 1;
    if (a.matching_degree && *a.matching_degree != *b.matching_degree) {
        return *a.matching_degree > *b.matching_degree ? -1 : 1;
    }
    if (const int order = a.path.compare(b.path); order != 0) return order < 0 ? -1 : 1;
    if (a.line.has_value() != b.line.has_value()) return a.line ? 1 : -1;
    if (a.line && *a.line != *b.line) return *a.line < *b.line ? -1 : 1;
    if (a.symbol_name.has_value() != b.symbol_name.has_value()) return a.symbol_name ? 1 : -1;
    if (a.symbol_name) {
        if (const int order = a.symbol_name->compare(*b.symbol_name); order != 0) return order < 0 ? -1 : 1;
    }
    return 0;
}

}  // namespace ombly::search_paging
