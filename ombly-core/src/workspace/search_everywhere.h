// `workspace.searchEverywhere`: one query against file names, declared types, other
// declarations and file contents at once, answered whole or page by page with a cursor that
// carries the whole state of the walk; partial results are published while it runs.
#pragma once

#include <vector>

#include "json/value.h"
#include "protocol/core_error.h"
#include "runtime/request_context.h"
#include "workspace/requests.h"
#include "workspace/search_match.h"
#include "workspace/search_paging.h"

namespace ombly::files {

CoreResult<std::vector<SearchMatch>> search_everywhere_matches(const RequestContext& context,
                                                               const workspace::SearchRequest& request,
                                                               search_paging::SearchPage* page);
std::string search_fingerprint(const RequestContext& context, const workspace::SearchPageRequest& request,
                               std::uint64_t page_size);

}  // namespace ombly::files

namespace ombly::search_paging {
CoreResult<json::Value> search_everywhere(const RequestContext& context, const workspace::SearchPageRequest& request);
}  // namespace ombly::search_paging
