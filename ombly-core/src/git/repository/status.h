// The working-tree status behind the workbench's refresh: the repository around a workspace
// folder, the branch, the divergence from its upstream and every changed path.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "git/reads/status_responses.h"
#include "git/wire/read_repository_requests.h"
#include "runtime/command_call.h"

namespace ombly::git::repository {

CoreResult<git::reads::GitStatusResponse> status(const RequestContext& context, const git::wire::GitStatusRequest& request);

// (ahead, behind) of HEAD against its upstream; (0, 0) when anything goes wrong.
std::pair<std::uint64_t, std::uint64_t> upstream_divergence(const RequestContext& context,
                                                            const std::string& repository_root);

// Where the repository root lies as seen from the workspace: "." for the same folder, the part
// below the workspace, or the whole root, with "/" separators.
std::string relative_repository_root(const std::string& repository_root, const std::string& workspace);

CoreResult<json::Value> serve_status(CommandCall& call);

}  // namespace ombly::git::repository
