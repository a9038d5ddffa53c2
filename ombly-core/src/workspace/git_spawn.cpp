#include "workspace/git_spawn.h"

#include <optional>
#include <span>

#include "platform/process/bounded_run.h"

namespace ombly::indexing {

namespace {

CoreError failure_of(const platform::BoundedRunFailure& failure) {
    switch (failure.kind) {
        case platform::BoundedRunFailure::Kind::Start:
            return CoreError::make(CoreErrorCode::ProcessStartFailed, "Could not start git");
        case platform::BoundedRunFailure::Kind::OutputLimit:
            return CoreError::make(CoreErrorCode::ProcessFailed, "Git output exceeded its limit");
        default:
            return CoreError::with_details(CoreErrorCode::ProcessFailed, "Git did not finish", failure.text());
    }
}

}  // namespace

CoreResult<GitRun> run_git(const cancellation::OperationContext& operation, const std::string& directory,
                           const std::vector<std::string>& arguments, std::string_view input) {
    // The shared owned-process road: a process group killed on every path, both streams
    // drained together, the operation's cancellation checked each cycle.
    platform::Command command{"git", {"-c", "core.fsmonitor=false"}, directory, {}};
    command.arguments.insert(command.arguments.end(), arguments.begin(), arguments.end());
    std::optional<CoreError> stopped;
    platform::BoundedRunHooks hooks;
    hooks.on_cycle = [&stopped, &operation] {
        auto check = cancellation::check_operation(operation);
        if (check) return true;
        stopped = std::move(check).error();
        return false;
    };
    std::optional<std::span<const char>> standard_input;
    if (!input.empty()) standard_input = std::span<const char>(input.data(), input.size());
    auto result = platform::run_bounded(command, standard_input, hooks, platform::BoundedRunLimits{kGitCaptureLimit});
    if (stopped) return fail(std::move(*stopped));
    if (result.failure) return fail(failure_of(*result.failure));
    GitRun run;
    run.exit_code = result.exit_seen ? static_cast<int>(result.exit_code) : -1;
    run.output = std::move(result.stdout_bytes);
    return run;
}

}  // namespace ombly::indexing
