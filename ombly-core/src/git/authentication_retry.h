// Git runs of write and network commands: interactive (events, askpass prompts), and a pull,
// push, fetch or clone that fails for lack of credentials asks the user whether to run it
// again with credentials entered in the IDE instead of the configured credential helper.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "git/runner.h"
#include "runtime/request_context.h"

namespace ombly::git {

// At most 3 runs; the result is the output of the last run made.
CoreResult<GitOutput> run_git_with_authentication_retry(const RequestContext& context,
                                                        const std::string& working_directory,
                                                        std::vector<std::string> arguments,
                                                        std::optional<std::string> input = std::nullopt,
                                                        bool optional_locks_off = false,
                                                        EnvironmentPairs extra_environment = {});

// Whether a failed run of `arguments` with this standard error qualifies for the question
// (the policy's interactivity and the run count aside).
bool is_authentication_failure(const std::vector<std::string>& arguments, const std::string& stderr_text,
                               std::int32_t exit_code);

}  // namespace ombly::git
