// The client's control of a root's search index: warm it before the first search, tell it
// which files changed, drop it.
#pragma once

#include "json/value.h"
#include "protocol/core_error.h"
#include "runtime/request_context.h"
#include "workspace/indexing_policy.h"
#include "workspace/requests.h"
#include "workspace/search_index.h"

namespace ombly::search_index {

struct IndexStatusAnswer {
    SearchIndexStatus status;
    bool rebuilt = false;
};

CoreResult<IndexStatusAnswer> warm_command(const RequestContext& context, const workspace::SearchIndexRequest& request);
CoreResult<IndexStatusAnswer> update_command(const RequestContext& context,
                                             const workspace::SearchIndexUpdateRequest& request);
void invalidate_command(const RequestContext& context, const workspace::SearchIndexRequest& request);
json::Value encode_search_index_status(const IndexStatusAnswer& answer);

}  // namespace ombly::search_index

namespace ombly::indexing {
// Warms the Git decisions of the root's policy before a language server is configured.
CoreResult<WorkspaceHandle> refresh_search_index(const RequestContext& context, const std::string& root);
}  // namespace ombly::indexing
