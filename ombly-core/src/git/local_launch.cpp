#include "git/local_launch.h"

#include "git/host_errors.h"
#include "git_host/git_executable.h"

namespace ombly::git {
namespace {

void publish_prompt(const RequestContext& context, const authentication::AuthenticationPrompt& prompt,
                    const std::string& working_directory) {
    json::Object event;
    event.append_new("type", json::Value("authentication"));
    event.append_new("requestId", json::Value(prompt.request_id));
    event.append_new("prompt", json::Value(git::redact_command_text(prompt.prompt)));
    event.append_new("secret", json::Value(prompt.secret));
    event.append_new("attempt", json::Value(prompt.attempt));
    event.append_new("workingDirectory", json::Value(working_directory));
    git::emit_event(context.events, std::move(event));
}

}  // namespace

platform::BoundedRunResult launch_local_git(const LocalLaunch& launch, std::optional<CoreError>& interruption) {
    platform::BoundedRunHooks hooks;
    if (launch.recorder) {
        hooks.on_started = [&] {
            const auto executable = git_host::find_git_executable(launch.context.git_policy.executable);
            launch.recorder->report_started(launch.working_directory, launch.arguments, executable);
        };
        hooks.on_output = [&](platform::OutputStream stream, std::string_view chunk) {
            launch.recorder->capture(stream == platform::OutputStream::Stdout ? git::OutputStreamKind::Stdout
                                                                               : git::OutputStreamKind::Stderr,
                                     chunk);
        };
    }
    hooks.on_cycle = [&] {
        const CoreStatus checked = launch.context.check_operation();
        interruption = checked ? std::nullopt : std::optional<CoreError>(checked.error());
        if (!checked) return false;
        if (!launch.listener) return true;
        auto prompts = launch.listener->poll();
        if (!prompts) {
            interruption = askpass_transport_error(prompts.error());
            return false;
        }
        for (const auto& prompt : *prompts) publish_prompt(launch.context, prompt, launch.working_directory);
        return true;
    };
    return platform::run_bounded(launch.command, launch.input, hooks);
}

}  // namespace ombly::git
