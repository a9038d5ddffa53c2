// The Git operation that stops for the user (rebase, merge, cherry-pick, revert), how far a
// rebase has come, and which paths are still unmerged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "git/reads/repository_state_responses.h"
#include "runtime/command_call.h"

namespace ombly::git::repository {

CoreResult<git::reads::GitOperationStateResponse> operation_state(const RequestContext& context, const std::string& root);

// The number in a rebase counter file; none when unreadable or malformed.
std::optional<std::uint64_t> read_rebase_counter(const std::string& directory, std::string_view name);

// The unmerged paths of "status --porcelain" lines (owned copies, in line order).
std::vector<std::string> unmerged_status_paths(const std::vector<std::string_view>& lines);

CoreResult<json::Value> serve_operation_state(CommandCall& call);

}  // namespace ombly::git::repository
