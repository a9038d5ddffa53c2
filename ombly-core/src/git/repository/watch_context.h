// The folders the application's Git watcher observes for a workspace folder: the work tree's
// top level, its own Git directory and the common Git directory.
#pragma once

#include <optional>
#include <string>

#include "git/reads/status_responses.h"
#include "git/runner.h"
#include "runtime/command_call.h"

namespace ombly::git::repository {

// None when the folder is not inside a work tree.
CoreResult<std::optional<git::wire::GitWatchContext>> watch_context(const RequestContext& context, const std::string& root);

CoreResult<std::string> resolve_watch_path(const RawGitOutput& output, const std::string& label);

CoreResult<json::Value> serve_watch_context(CommandCall& call);

}  // namespace ombly::git::repository
