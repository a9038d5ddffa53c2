// Git invocations that the UI composes itself: an argument list run as given, and a patch
// applied in one of seven fixed modes. Both hold the repository's write lock while Git runs
// and answer a Git result whatever the exit code.
#pragma once

#include "git/reads/command_result.h"
#include "git/wire/read_repository_requests.h"
#include "runtime/command_call.h"

namespace ombly::git::repository {

CoreResult<git::reads::GitCommandResult> command(RequestContext& context, git::wire::GitCommandRequest request);
CoreResult<git::reads::GitCommandResult> apply(RequestContext& context, git::wire::GitApplyRequest request);

CoreResult<json::Value> serve_command(CommandCall& call);
CoreResult<json::Value> serve_apply(CommandCall& call);

}  // namespace ombly::git::repository
