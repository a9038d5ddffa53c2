// The working trees of a repository, marked current and primary, primary first.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "git/reads/repository_listing_responses.h"
#include "runtime/command_call.h"

namespace ombly::git::repository {

CoreResult<std::vector<git::reads::GitWorktreeEntry>> list_worktrees(const RequestContext& context, const std::string& repository);
CoreResult<git::reads::GitWorktreeEntry> parse_worktree_record(std::span<const std::string_view> fields, bool is_first,
                                                   const std::string& current_top_level);

CoreResult<json::Value> serve_worktrees(CommandCall& call);

}  // namespace ombly::git::repository
