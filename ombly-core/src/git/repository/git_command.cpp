#include "git/repository/git_command.h"

#include "git/authentication_retry.h"
#include "git/reads/rebase_session.h"
#include "git/repository/git_result.h"
#include "git/repository/workspace_paths.h"
#include "git/repository_write_lock.h"
#include "runtime/serve_request.h"

namespace ombly::git::repository {
namespace {

std::optional<std::vector<std::string>> apply_arguments(const std::string& mode, bool unidiff_zero) {
    if (mode == "stage") return std::vector<std::string>{"apply", "--cached", "--whitespace=nowarn"};
    if (mode == "unstage") return std::vector<std::string>{"apply", "--cached", "--reverse", "--whitespace=nowarn"};
    if (mode == "discard") {
        std::vector<std::string> arguments{"apply", "--reverse", "--whitespace=nowarn"};
        if (unidiff_zero) arguments.emplace_back("--unidiff-zero");
        return arguments;
    }
    if (mode == "worktree") return std::vector<std::string>{"apply", "--whitespace=nowarn"};
    if (mode == "restoreIndex") return std::vector<std::string>{"apply", "--index", "--whitespace=nowarn"};
    if (mode == "worktreeCheck") return std::vector<std::string>{"apply", "--reverse", "--check", "--whitespace=nowarn"};
    if (mode == "restoreIndexCheck") {
        return std::vector<std::string>{"apply", "--cached", "--reverse", "--check", "--whitespace=nowarn"};
    }
    return std::nullopt;
}

CoreResult<git::reads::GitCommandResult> run_locked(const RequestContext& context, const git::wire::GitCommandRequest& request) {
    auto workspace = validate_workspace(context, request.root);
    if (!workspace) return fail(std::move(workspace).error());
    auto guard = git::lock_repository_for_write(context, *workspace);
    if (!guard) return fail(std::move(guard).error());
    auto output = run_git_with_authentication_retry(context, *workspace, request.arguments, request.input, false, {});
    if (!output) return fail(std::move(output).error());
    return to_command_result(std::move(*output));
}

}  // namespace

CoreResult<git::reads::GitCommandResult> command(RequestContext& context, git::wire::GitCommandRequest request) {
    std::vector<ombly::git::GitInvocation> collected;
    CoreResult<git::reads::GitCommandResult> ran = [&] {
        InvocationScope scope(context);
        auto result = run_locked(context, request);
        // The runner records nothing itself; a run it made is collected here.
        if (result) record_invocation(context, result->invocations);
        collected = scope.collected();
        return result;
    }();
    if (ran) {
        ran->invocations = std::move(collected);
        attach_last_invocation(*ran);
        return ran;
    }
    if (collected.empty()) return ran;
    git::reads::GitCommandResult failed;
    failed.exit_code = 1;
    failed.operation_error = git::reads::GitOperationError{std::move(ran).error()};
    failed.invocations = std::move(collected);
    attach_last_invocation(failed);
    return failed;
}

CoreResult<git::reads::GitCommandResult> apply(RequestContext& context, git::wire::GitApplyRequest request) {
    auto workspace = validate_workspace(context, request.root);
    if (!workspace) return fail(std::move(workspace).error());
    auto guard = git::lock_repository_for_write(context, *workspace);
    if (!guard) return fail(std::move(guard).error());
    auto arguments = apply_arguments(request.mode, request.unidiff_zero);
    if (!arguments) return fail(CoreError::make(CoreErrorCode::InvalidRequest, "Unsupported Git patch mode"));
    return command(context,
                   git::wire::GitCommandRequest{std::move(request.root), std::move(*arguments), std::move(request.patch)});
}

CoreResult<json::Value> serve_command(CommandCall& call) {
    return serve_request<git::wire::GitCommandRequest>(call, command, git::reads::encode_git_command_result);
}

CoreResult<json::Value> serve_apply(CommandCall& call) {
    return serve_request<git::wire::GitApplyRequest>(call, apply, git::reads::encode_git_command_result);
}

}  // namespace ombly::git::repository
