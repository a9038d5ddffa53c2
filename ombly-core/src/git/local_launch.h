// One Git invocation run to its end on this machine: the bounded run plus, in every cycle, the
// operation's cancellation check, the askpass endpoint's service with an "authentication"
// event per new prompt, and every chunk of output fed to the invocation's recorder.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "authentication/askpass_endpoint.h"
#include "git/invocation_events.h"
#include "platform/process/bounded_run.h"
#include "protocol/core_error.h"
#include "runtime/request_context.h"

namespace ombly::git {

struct LocalLaunch {
    const RequestContext& context;
    const platform::Command& command;
    std::optional<std::span<const char>> input;
    authentication::AskpassListener* listener = nullptr;
    const std::string& working_directory;
    const std::vector<std::string>& arguments;
    git::InvocationEvents* recorder = nullptr;
};

// After a Cancelled failure `interruption` holds the reason.
platform::BoundedRunResult launch_local_git(const LocalLaunch& launch, std::optional<CoreError>& interruption);

}  // namespace ombly::git
