// `workspace.search`: file hits whose relative path matches the query, then content hits,
// read only from the files that the root's search index names as candidates.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "protocol/core_error.h"
#include "runtime/request_context.h"
#include "workspace/requests.h"
#include "workspace/search_index.h"
#include "workspace/search_match.h"
#include "workspace/search_paging.h"

namespace ombly::files {

struct SearchLimits {
    std::size_t overall = 200;
    std::size_t files = 200;
    std::size_t symbols = 200;
    std::size_t content = 200;
};
SearchLimits search_limits(const workspace::SearchRequest& request);

// The index must be read-locked by the caller. With a page state, content hits already
// delivered are skipped.
CoreResult<std::vector<SearchMatch>> search_paths_and_content(const RequestContext& context, const std::string& root,
                                                              const workspace::SearchRequest& request,
                                                              std::string_view query,
                                                              const search_index::SearchIndex& index,
                                                              search_paging::SearchPage* page);
CoreResult<std::vector<SearchMatch>> handle_workspace_search(const RequestContext& context,
                                                             const workspace::SearchRequest& request);

// True when the file name passes the masks (no masks: always).
bool passes_masks(const std::vector<std::string>& masks, std::string_view relative);

}  // namespace ombly::files
