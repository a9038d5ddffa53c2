// Index records of selected paths, grouped by path. The input is an index listing as
// `ls-files --stage -z` prints it: NUL-separated records of mode, object name and stage,
// then a TAB and the path (which may itself hold TABs).
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ombly::git {

using StagedEntriesByPath = std::map<std::string, std::vector<std::string>>;

// Every whole record whose path is selected, under its path, in listing order; conflict
// stages of one path all land in its list. Paths that occur in no record have no entry.
StagedEntriesByPath staged_index_entries_by_path(std::string_view listing,
                                                 const std::set<std::string, std::less<>>& selected_paths);

}  // namespace ombly::git
