// The commits that shaped a range of lines of a file as the editor holds it now: the snapshot
// is mapped onto the pinned HEAD revision, then Git follows those HEAD lines back along the
// first-parent history.
#pragma once

#include "git/reads/blame_responses.h"
#include "git/wire/read_repository_requests.h"
#include "runtime/command_call.h"

namespace ombly::git::repository {

inline constexpr std::size_t kLineHistorySnapshotBudget = 8'388'608;

CoreResult<git::reads::GitLineHistoryResponse> line_history(const RequestContext& context, const git::wire::GitLineHistoryRequest& request);

CoreResult<json::Value> serve_line_history(CommandCall& call);

}  // namespace ombly::git::repository
