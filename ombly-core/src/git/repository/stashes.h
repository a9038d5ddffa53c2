// The stash list: each stash's reflog name, commit, date, the branch it was made on and its
// message.
#pragma once

#include <string_view>
#include <vector>

#include "git/reads/repository_listing_responses.h"
#include "runtime/command_call.h"

namespace ombly::git::repository {

// One entry per usable line of "stash list" output, in line order.
std::vector<git::reads::GitStashEntry> parse_stash_records(std::string_view text);

CoreResult<json::Value> serve_stashes(CommandCall& call);

}  // namespace ombly::git::repository
