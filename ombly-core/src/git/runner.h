// The single road by which the core runs Git: arguments prepared under the request's execution
// policy, the version gate, the child environment, bounded capture under the operation's
// cancellation and deadline, and, for interactive runs, execution events and askpass prompts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "git/git_invocation.h"
#include "platform/process/command.h"
#include "protocol/core_error.h"
#include "runtime/request_context.h"

namespace ombly::git {

using EnvironmentPairs = std::vector<std::pair<std::string, std::string>>;

struct RawGitOutput {
    std::string stdout_bytes;
    std::string stderr_bytes;
    std::int32_t exit_code = 1;  // 1 when the exit was not seen
};

struct GitOutput {
    std::string stdout_text;  // UTF-8, invalid sequences replaced
    std::string stderr_text;
    std::vector<std::string> arguments;
    std::int32_t exit_code = 0;
    std::string output;  // standard output, then standard error
    std::vector<GitInvocation> invocations;
    std::optional<CoreError> error;

    bool succeeded() const { return exit_code == 0; }
};

struct GitRun {
    std::string working_directory;
    std::vector<std::string> arguments;
    std::optional<std::string> input;  // standard input; none reads the null device
    bool optional_locks_off = true;    // GIT_OPTIONAL_LOCKS=0
    EnvironmentPairs extra_environment;
    bool interactive = false;  // execution events and, under an interactive policy, askpass
};

// Runs Git as given for the request; a non-zero exit is no error here (callers judge it).
CoreResult<RawGitOutput> run_git(const RequestContext& context, GitRun run);

// Prepares the arguments (--progress for network commands), runs Git non-interactively with
// optional locks off and decodes the result.
CoreResult<GitOutput> run_git_output(const RequestContext& context, const std::string& working_directory,
                                     std::vector<std::string> arguments,
                                     std::optional<std::string> input = std::nullopt,
                                     EnvironmentPairs extra_environment = {});

// A command for the Git program of the request's policy: the resolved configured path, else the
// configured text, else "git" (resolved once per policy by the core).
platform::Command git_command(const RequestContext& context);

GitOutput decode_git_output(RawGitOutput raw, std::vector<std::string> arguments);

}  // namespace ombly::git
