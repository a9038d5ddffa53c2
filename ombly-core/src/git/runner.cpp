#include "git/runner.h"

#include <chrono>

#include "authentication/askpass_endpoint.h"
#include "base/text/lossy_decode.h"
#include "git/execution_events.h"
#include "git/executable_cache.h"
#include "git/execution_policy.h"
#include "git/host_errors.h"
#include "git/invocation_events.h"
#include "git/local_launch.h"
#include "git_host/child_environment.h"
#include "git_host/git_executable.h"
#include "git_host/version_detection.h"
#include "runtime/core.h"

namespace ombly::git {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kVersionProbeBudget = std::chrono::seconds(5);

// The version gate: the probe stops when the operation ends or after 5 seconds. The
// operation's own error wins over whatever the probe found.
CoreStatus pass_version_gate(const RequestContext& context, const std::string& program) {
    const auto start = Clock::now();
    std::optional<CoreError> stopped_by;
    const auto version = git_host::detect_version(program, [&] {
        if (const CoreStatus checked = context.check_operation(); !checked) {
            stopped_by = checked.error();
            return true;
        }
        return Clock::now() - start >= kVersionProbeBudget;
    });
    if (stopped_by) return fail(*stopped_by);
    if (const CoreStatus checked = context.check_operation(); !checked) return checked;
    if (!version) return fail(version_probe_error(version.error()));
    return git::require_supported_version(*version);
}

CoreResult<RawGitOutput> run_local(const RequestContext& context, GitRun& run) {
    const GitExecutionOptions& policy = context.git_policy;
    platform::Command command = git_command(context);
    if (const CoreStatus gate = pass_version_gate(context, command.program); !gate) return fail(gate.error());

    if (run.interactive && policy.interactive && !context.events) {
        return fail(core_error_from_message("Interactive Git requires an execution event receiver"));
    }
    command.arguments = run.arguments;
    command.working_directory = run.working_directory;
    for (const auto& [name, value] : run.extra_environment) command.set_env(name, value);
    if (run.optional_locks_off) command.set_env("GIT_OPTIONAL_LOCKS", "0");
    const auto subcommand = find_subcommand_index(run.arguments);
    if (subcommand && run.arguments[*subcommand] != "config") {
        if (auto applied = git_host::child_environment(command, git::temporary_config(policy)); !applied) {
            return fail(temporary_config_error(applied.error()));
        }
    }

    std::optional<git::InvocationEvents> recorder;
    std::optional<authentication::AskpassListener> listener;
    if (run.interactive) {
        recorder = git::begin_invocation(context.events, policy);
        if (policy.interactive) {
            auto bound = authentication::AskpassListener::bind(context.core.authentication());
            if (!bound) return fail(askpass_prepare_error(bound.error()));
            listener.emplace(std::move(*bound));
            if (auto configured = listener->configure_environment(command); !configured) {
                return fail(askpass_configure_error(configured.error()));
            }
        }
    }

    std::optional<std::span<const char>> input;
    if (run.input) input = std::span<const char>(*run.input);
    std::optional<CoreError> interruption;
    const LocalLaunch launch{context,
                             command,
                             input,
                             listener ? &*listener : nullptr,
                             run.working_directory,
                             run.arguments,
                             recorder ? &*recorder : nullptr};
    platform::BoundedRunResult result = launch_local_git(launch, interruption);

    std::optional<CoreError> error;
    if (result.failure) error = launch_failure_error(*result.failure, interruption);
    const std::optional<std::int32_t> exit_code =
        result.exit_seen ? std::optional<std::int32_t>(static_cast<std::int32_t>(result.exit_code)) : std::nullopt;
    if (recorder) recorder->finish(exit_code, error, false);
    if (error) return fail(std::move(*error));
    return RawGitOutput{std::move(result.stdout_bytes), std::move(result.stderr_bytes), exit_code.value_or(1)};
}

}  // namespace

platform::Command git_command(const RequestContext& context) {
    platform::Command command;
    command.program = context.core.git_executables().program_for(context.git_policy.executable);
    return command;
}

CoreResult<RawGitOutput> run_git(const RequestContext& context, GitRun run) {
    if (const CoreStatus checked = context.check_operation(); !checked) return fail(checked.error());
    if (context.remote()) {
        return fail(CoreError::make(CoreErrorCode::NotSupported, "Git on a remote workspace is not available in this build"));
    }
    auto result = run_local(context, run);
    if (run.input) {
        // The input may hold credentials or message text; it is not kept past the run.
        std::fill(run.input->begin(), run.input->end(), '\0');
    }
    return result;
}

GitOutput decode_git_output(RawGitOutput raw, std::vector<std::string> arguments) {
    GitOutput output;
    output.stdout_text = text::decode_utf8_lossy(raw.stdout_bytes);
    output.stderr_text = text::decode_utf8_lossy(raw.stderr_bytes);
    output.exit_code = raw.exit_code;
    output.output = output.stdout_text + output.stderr_text;
    output.invocations.push_back(GitInvocation{arguments, output.stdout_text, output.stderr_text, raw.exit_code});
    output.arguments = std::move(arguments);
    return output;
}

CoreResult<GitOutput> run_git_output(const RequestContext& context, const std::string& working_directory,
                                     std::vector<std::string> arguments, std::optional<std::string> input,
                                     EnvironmentPairs extra_environment) {
    std::vector<std::string> prepared = git::prepare_git_arguments(std::move(arguments));
    auto raw = run_git(
        context, GitRun{working_directory, prepared, std::move(input), true, std::move(extra_environment), false});
    if (!raw) return fail(std::move(raw).error());
    return decode_git_output(std::move(*raw), std::move(prepared));
}

}  // namespace ombly::git
