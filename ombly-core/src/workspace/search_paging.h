// The page state of a paged search: per result kind the sort keys of the last hit delivered
// and whether the kind is exhausted; its cursor text; and the ranked per-kind lists.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "workspace/search_match.h"

namespace ombly::search_paging {

struct Position {
    std::optional<std::int32_t> degree;
    std::string path;
    std::optional<std::uint64_t> line;
    std::optional<std::string> symbol;
};

struct SearchPage {
    std::string fingerprint;
    std::array<std::optional<Position>, 4> after;
    std::array<bool, 4> exhausted{};
};

// 0 "file", 1 "type", 2 "symbol", 3 everything else.
std::size_t slot_of(std::string_view kind);
bool accepts_after_cursor(const SearchPage& page, const files::SearchMatch& match);
void insert_ranked(const SearchPage& page, std::vector<files::SearchMatch>& ranked, files::SearchMatch match,
                   std::size_t limit);
void close_kind_page(SearchPage& page, std::string_view kind, std::vector<files::SearchMatch>& ranked,
                     std::size_t limit);

std::string encode_search_cursor(const SearchPage& page);
std::optional<SearchPage> decode_search_cursor(std::string_view text);

}  // namespace ombly::search_paging
