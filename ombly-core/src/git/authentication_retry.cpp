#include "git/authentication_retry.h"

#include <array>
#include <chrono>
#include <thread>

#include "authentication/authentication_registry.h"
#include "git/execution_events.h"
#include "git/execution_policy.h"
#include "runtime/core.h"

namespace ombly::git {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMostRuns = 3;
constexpr auto kAnswerWait = std::chrono::seconds(180);
constexpr auto kPollInterval = std::chrono::milliseconds(10);
constexpr std::string_view kQuestion =
    "Git authentication failed. Retry with credentials entered in Ombly, bypassing the credential helper for this "
    "retry?";

enum class Decision { Approved, Declined };

void publish_question(const RequestContext& context, const std::string& request_id, int attempt,
                      const std::string& working_directory) {
    json::Object event;
    event.append_new("type", json::Value("authentication"));
    event.append_new("requestId", json::Value(request_id));
    event.append_new("prompt", json::Value(kQuestion));
    event.append_new("secret", json::Value(false));
    event.append_new("retry", json::Value(true));
    event.append_new("attempt", json::Value(static_cast<std::uint64_t>(attempt)));
    event.append_new("workingDirectory", json::Value(working_directory));
    git::emit_event(context.events, std::move(event));
}

CoreResult<Decision> wait_for_answer(const RequestContext& context, authentication::AnswerReceiver& receiver) {
    const auto deadline = Clock::now() + kAnswerWait;
    Decision decision = Decision::Declined;
    while (true) {
        if (Clock::now() >= deadline) return fail(CoreError::make(CoreErrorCode::TimedOut, "Git authentication retry expired"));
        if (!context.check_operation()) break;
        authentication::AuthenticationAnswer answer;
        const auto state = receiver.try_receive(answer);
        if (state == authentication::AnswerReceiver::State::Received) {
            decision = answer && answer->view() == "retry" ? Decision::Approved : Decision::Declined;
            break;
        }
        if (state == authentication::AnswerReceiver::State::Closed) break;
        std::this_thread::sleep_for(kPollInterval);
    }
    if (const CoreStatus checked = context.check_operation(); !checked) return fail(checked.error());
    return decision;
}

}  // namespace

bool is_authentication_failure(const std::vector<std::string>& arguments, const std::string& stderr_text,
                               std::int32_t exit_code) {
    if (exit_code == 0) return false;
    constexpr std::array<std::string_view, 4> kMarkers{"Authentication failed", "could not read Username",
                                                        "could not read Password", "Permission denied (publickey"};
    bool marked = false;
    for (const std::string_view marker : kMarkers) marked = marked || stderr_text.find(marker) != std::string::npos;
    if (!marked) return false;
    const auto index = find_subcommand_index(arguments);
    if (!index) return false;
    const std::string& subcommand = arguments[*index];
    return subcommand == "pull" || subcommand == "push" || subcommand == "fetch" || subcommand == "clone";
}

CoreResult<GitOutput> run_git_with_authentication_retry(const RequestContext& context,
                                                        const std::string& working_directory,
                                                        std::vector<std::string> arguments,
                                                        std::optional<std::string> input, bool optional_locks_off,
                                                        EnvironmentPairs extra_environment) {
    const std::vector<std::string> prepared = git::prepare_git_arguments(std::move(arguments));
    // A retry the user approved runs without the credential helper, under the same request.
    std::optional<RequestContext> retry_context;
    for (int run = 0; run < kMostRuns; ++run) {
        const RequestContext& run_context = retry_context ? *retry_context : context;
        auto raw = run_git(run_context,
                           GitRun{working_directory, prepared, input, optional_locks_off, extra_environment, true});
        if (!raw) return fail(std::move(raw).error());
        GitOutput output = decode_git_output(std::move(*raw), prepared);
        if (run == kMostRuns - 1 || !context.git_policy.interactive ||
            !is_authentication_failure(prepared, output.stderr_text, output.exit_code)) {
            return output;
        }
        auto pending = context.core.authentication().register_request();
        if (!pending) {
            return fail(CoreError::with_details(CoreErrorCode::ProcessFailed, "Could not request Git authentication retry",
                                                pending.error().text()));
        }
        publish_question(context, pending->request_id(), run + 2, working_directory);
        auto decision = wait_for_answer(context, pending->receiver());
        if (!decision) return fail(std::move(decision).error());
        if (*decision == Decision::Declined) return output;

        retry_context.emplace(context);
        retry_context->git_policy.use_credential_helper = false;
    }
    return fail(CoreError::make(CoreErrorCode::ProcessFailed, "Git authentication retry ended unexpectedly"));
}

}  // namespace ombly::git
