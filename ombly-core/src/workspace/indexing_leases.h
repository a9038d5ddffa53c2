// Owners configure the indexing policy of a root through leases: configure installs
// settings and takes a lease (applied to the language servers, then committed, or rolled
// back), refresh rebuilds the decisions for a current lease holder, release gives a lease back.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "json/value.h"
#include "protocol/core_error.h"
#include "runtime/request_context.h"
#include "workspace/indexing_policy.h"
#include "workspace/requests.h"

namespace ombly::indexing {

struct IndexingStatus {
    std::uint64_t revision = 0;
    std::map<std::string, std::string> excluded_directories;  // path -> "manual" or "git"
    bool git_ignore_failed = false;
};

CoreResult<IndexingStatus> configure(const RequestContext& context, workspace::ConfigureIndexingRequest request);
CoreResult<IndexingStatus> refresh_lease(const RequestContext& context,
                                         const workspace::RefreshIndexingRequest& request);
CoreResult<bool> release_lease(const RequestContext& context, const workspace::ReleaseIndexingRequest& request,
                               bool rollback);
CoreStatus normalize_directories(std::vector<std::string>& directories);
CoreStatus check_lease(const RequestContext& context, const OwnerKey& owner, std::uint64_t revision,
                       const IndexingWorkspace& workspace);
std::optional<IndexingSettings> last_committed_policy(const IndexingWorkspace& workspace);
json::Value encode_indexing_status(const IndexingStatus& status);

}  // namespace ombly::indexing
