#include "git/repository/git_process.h"

#include <limits>

#include "git/runner.h"
#include "platform/process/bounded_run.h"

namespace ombly::git::repository {

CoreResult<GitProcessOutput> start_git_process(const RequestContext& context, const std::string& directory,
                                               std::vector<std::string> arguments) {
    platform::Command command = git_command(context);
    command.arguments = std::move(arguments);
    command.working_directory = directory;
    command.set_env("GIT_OPTIONAL_LOCKS", "0");
    // Standard input is the null device (empty). Both pipes are drained in one poll loop, so a full standard error never stalls Git.
    platform::BoundedRunLimits unbounded;
    unbounded.output_limit = std::numeric_limits<std::size_t>::max();
    // The request's time limit and cancellation end a Git that hangs (a stale lock, a slow
    // network file system) instead of holding the caller for good.
    std::optional<CoreError> interruption;
    platform::BoundedRunHooks hooks;
    hooks.on_cycle = [&] {
        const CoreStatus checked = context.check_operation();
        if (!checked) interruption = checked.error();
        return checked.ok();
    };
    platform::BoundedRunResult run = platform::run_bounded(command, std::nullopt, hooks, unbounded);
    if (interruption) return fail(std::move(*interruption));
    if (run.failure && run.failure->kind == platform::BoundedRunFailure::Kind::Start) {
        return fail(CoreError::with_details(CoreErrorCode::ProcessStartFailed, "Could not start Git",
                                            run.failure->error ? run.failure->error->text() : run.failure->text()));
    }
    if (run.failure) {
        return fail(CoreError::with_details(CoreErrorCode::ProcessFailed, "Could not read Git output", run.failure->text()));
    }
    return GitProcessOutput{std::move(run.stdout_bytes), std::move(run.stderr_bytes), run.exit_code};
}

}  // namespace ombly::git::repository
