// The blame of one working-tree file: per line, the commit that last changed it, its author and
// the author time.
#pragma once

#include <string_view>
#include <vector>

#include "git/reads/blame_responses.h"
#include "runtime/command_call.h"

namespace ombly::git::repository {

// The lines of "blame --line-porcelain" output.
std::vector<git::reads::GitBlameLine> parse_blame_porcelain(std::string_view text);

CoreResult<json::Value> serve_blame(CommandCall& call);

}  // namespace ombly::git::repository
