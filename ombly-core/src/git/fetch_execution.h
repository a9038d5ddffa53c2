// Fetches as the IDE runs them: which remotes a fetch covers, the detailed fetch (one
// authenticated fetch per remote, each reported with the references it updated and deleted)
// and the fetch plan that shows the command lines without running them.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "git/fetch_options.h"
#include "git/runner.h"
#include "git/wire/preflight_responses.h"
#include "protocol/core_error.h"
#include "runtime/command_call.h"

namespace ombly::git {

using ReferenceSnapshot = std::map<std::string, std::string>;

// Runs an inspection command; its standard output, or "Could not inspect Fetch scope" /
// "Fetch scope is not UTF-8".
CoreResult<std::string> run_scope_command(const RequestContext& context, const std::string& repository,
                                          std::vector<std::string> arguments);

// The named remote (when it has a URL), else every remote not excluded by skipFetchAll, in
// byte order.
CoreResult<std::vector<std::string>> enabled_fetch_remotes(const RequestContext& context, const std::string& repository,
                                                           const GitFetchOptions& options);

// Every reference under refs/remotes and refs/tags with its object id.
CoreResult<ReferenceSnapshot> reference_snapshot(const RequestContext& context, const std::string& repository);

// One fetch per enabled remote with a "remoteResult" event each; the output of the last remote
// whose fetch ran, with "Some Fetch operations failed" when others failed.
CoreResult<git::GitOutput> run_fetch(const RequestContext& context, const std::string& repository,
                                     const std::optional<GitFetchOptions>& options);

CoreResult<git::wire::GitFetchPlanResponse> fetch_plan(const RequestContext& context, const git::wire::GitFetchPlanRequest& request);

// git.fetchPlan.
CoreResult<json::Value> serve_fetch_plan(CommandCall& call);

}  // namespace ombly::git
