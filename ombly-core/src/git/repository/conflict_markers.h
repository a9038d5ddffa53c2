// Unresolved conflicts: the unmerged paths of the index, and the staged files that still hold
// conflict-marker lines.
#pragma once

#include <string>
#include <vector>

#include "git/runner.h"
#include "runtime/command_call.h"

namespace ombly::git::repository {

inline constexpr std::string_view kConflictMarkerPattern = "^(<<<<<<<|>>>>>>>|\\|\\|\\|\\|\\|\\|\\|) ";

CoreResult<std::vector<std::string>> conflicted_paths(const RequestContext& context, const std::string& directory);

// With `staged_changes_only`, only files whose staged content differs from HEAD.
CoreResult<std::vector<std::string>> staged_conflict_markers(const RequestContext& context,
                                                             const std::string& directory, EnvironmentPairs environment,
                                                             bool staged_changes_only);

CoreResult<json::Value> serve_conflict_markers(CommandCall& call);

}  // namespace ombly::git::repository
