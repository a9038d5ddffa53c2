#include "git/repository/conflict_markers.h"

#include <algorithm>
#include <set>

#include "base/text/trim.h"
#include "git/authentication_retry.h"
#include "git/reads/repository_state_responses.h"
#include "git/repository/git_result.h"
#include "git/repository/git_text.h"
#include "git/repository/workspace_paths.h"
#include "git/wire/read_repository_requests.h"
#include "runtime/serve_request.h"

namespace ombly::git::repository {
namespace {

CoreResult<git::reads::GitCommandResult> run_with_retry(const RequestContext& context, const std::string& directory,
                                            std::vector<std::string> arguments, EnvironmentPairs environment,
                                            bool optional_locks_off) {
    auto output = run_git_with_authentication_retry(context, directory, std::move(arguments), std::nullopt,
                                                    optional_locks_off, std::move(environment));
    if (!output) return fail(std::move(output).error());
    git::reads::GitCommandResult result = to_command_result(std::move(*output));
    record_invocation(context, result.invocations);
    return result;
}

void sort_unique(std::vector<std::string>& paths) {
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
}

}  // namespace

CoreResult<std::vector<std::string>> conflicted_paths(const RequestContext& context, const std::string& directory) {
    auto result = run_with_retry(context, directory, {"diff", "--name-only", "--diff-filter=U", "--"}, {}, false);
    if (!result) return fail(std::move(result).error());
    if (result->exit_code != 0) {
        return fail(CoreError::with_details(CoreErrorCode::ProcessFailed, "Git conflict status failed", result->output));
    }
    std::vector<std::string> paths;
    for (const std::string_view line : split_lines(result->output)) {
        const std::string_view path = text::trim_unicode_white_space(line);
        if (!path.empty()) paths.emplace_back(path);
    }
    sort_unique(paths);
    return paths;
}

CoreResult<std::vector<std::string>> staged_conflict_markers(const RequestContext& context,
                                                             const std::string& directory, EnvironmentPairs environment,
                                                             bool staged_changes_only) {
    std::optional<std::set<std::string>> staged;
    if (staged_changes_only) {
        auto diff = run_with_retry(context, directory, {"diff", "--cached", "--no-ext-diff", "--name-only", "-z"},
                                   environment, true);
        if (!diff) return fail(std::move(diff).error());
        if (diff->exit_code != 0) return fail(CoreError::with_details(CoreErrorCode::ProcessFailed, "Git staged diff failed", diff->output));
        staged.emplace();
        for (const std::string_view piece : split_nonempty(diff->stdout_text, '\0')) staged->emplace(piece);
    }
    auto grep =
        run_with_retry(context, directory, {"grep", "--cached", "-l", "-z", "-E", std::string(kConflictMarkerPattern)},
                       environment, true);
    if (!grep) return fail(std::move(grep).error());
    if (grep->exit_code >= 2 || grep->exit_code < 0) {
        return fail(CoreError::with_details(CoreErrorCode::ProcessFailed, "Git grep failed", grep->output));
    }
    std::vector<std::string> paths;
    for (const std::string_view piece : split_nonempty(grep->stdout_text, '\0')) {
        if (!staged || staged->count(std::string(piece))) paths.emplace_back(piece);
    }
    sort_unique(paths);
    return paths;
}

CoreResult<json::Value> serve_conflict_markers(CommandCall& call) {
    const auto markers = [](RequestContext& context,
                            const git::wire::GitConflictMarkerRequest& request) -> CoreResult<git::reads::GitConflictMarkerResponse> {
        auto workspace = validate_workspace(context, request.root);
        if (!workspace) return fail(std::move(workspace).error());
        auto paths = staged_conflict_markers(context, *workspace, {}, false);
        if (!paths) return fail(std::move(paths).error());
        return git::reads::GitConflictMarkerResponse{std::move(*paths)};
    };
    return serve_request<git::wire::GitConflictMarkerRequest>(call, markers, git::reads::encode_git_conflict_marker_response);
}

}  // namespace ombly::git::repository
