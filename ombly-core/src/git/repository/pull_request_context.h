// The facts that opening a pull request needs: the branch, a suggested base and publish
// branch, whether something must be pushed, and whether the work tree has changes.
#pragma once

#include <optional>
#include <string>

#include "runtime/command_call.h"

namespace ombly::git::repository {

// The branch that points at the oldest entry of HEAD's reflog (a local one first).
std::optional<std::string> reflog_start_branch(const RequestContext& context, const std::string& folder);

CoreResult<json::Value> serve_pull_request_context(CommandCall& call);

}  // namespace ombly::git::repository
