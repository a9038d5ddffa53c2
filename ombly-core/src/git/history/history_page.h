// One page of a repository's history, by offset (one bounded "log" run with "--skip") or by
// cursor (a streamed session kept between pages). Both see the same window of 5000 commits.
#pragma once

#include "git/reads/history_responses.h"
#include "git/wire/read_history_requests.h"
#include "runtime/command_call.h"

namespace ombly::git::history {

CoreResult<git::reads::GitHistoryPageResponse> history_page(const RequestContext& context, git::wire::GitHistoryPageRequest request);

CoreResult<json::Value> serve_history_page(CommandCall& call);

}  // namespace ombly::git::history
