#include "git/staged_index_entries.h"

namespace ombly::git {

StagedEntriesByPath staged_index_entries_by_path(std::string_view listing,
                                                 const std::set<std::string, std::less<>>& selected_paths) {
    StagedEntriesByPath entries;
    std::size_t start = 0;
    while (start <= listing.size()) {
        std::size_t end = listing.find('\0', start);
        if (end == std::string_view::npos) end = listing.size();
        const std::string_view record = listing.substr(start, end - start);
        start = end + 1;
        if (record.empty()) continue;
        const std::size_t tab = record.find('\t');
        if (tab == std::string_view::npos) continue;
        const std::string_view path = record.substr(tab + 1);
        if (selected_paths.contains(path)) entries[std::string(path)].emplace_back(record);
    }
    return entries;
}

}  // namespace ombly::git
