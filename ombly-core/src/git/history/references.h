// The branch and tag lists of a repository: every local branch, remote-tracking branch and tag
// with its upstream and counts, a few recently used local branches, and the author identity.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "git/reads/history_responses.h"
#include "git/reference_lines.h"
#include "runtime/command_call.h"

namespace ombly::git::history {

CoreResult<git::reads::GitReferencesResponse> references(const RequestContext& context, const std::string& root);

// Up to 5 local references: the current branch, the reflog's checkouts, the default branch,
// "main", "master", then the others in list order.
std::vector<GitReferenceEntry> recent_references(const RequestContext& context, const std::string& workspace,
                                                 const std::vector<GitReferenceEntry>& list);

CoreResult<json::Value> serve_references(CommandCall& call);

}  // namespace ombly::git::history
