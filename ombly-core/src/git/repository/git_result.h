// The result of the core's Git runs (`GitCommandResult`), the request's invocation log through
// which a command collects every Git process it ran, and the two query helpers that nearly
// every Git command uses: a run in a validated workspace and a query whose answer is a path.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "git/reads/command_result.h"
#include "git/runner.h"
#include "runtime/request_context.h"

namespace ombly::git::repository {

// A runner output as the wire result.
git::reads::GitCommandResult to_command_result(GitOutput output);

// The result of one finished run: its texts decoded (ill-formed UTF-8 replaced), `output` the
// standard output followed by standard error, and the run as the only invocation.
git::reads::GitCommandResult decode_git_result(RawGitOutput raw, std::vector<std::string> arguments);

// Appends the first invocation to the request's log while a scope collects; otherwise nothing.
void record_invocation(const RequestContext& context, const std::vector<ombly::git::GitInvocation>& invocations);

// While it lives, the request's log collects into a fresh list; the previous log comes back
// when it ends (also on failure paths). Scopes nest; an inner one hides its runs from the outer.
class InvocationScope {
public:
    explicit InvocationScope(RequestContext& context);
    ~InvocationScope();
    InvocationScope(const InvocationScope&) = delete;
    InvocationScope& operator=(const InvocationScope&) = delete;

    // The runs collected so far, in order.
    const std::vector<ombly::git::GitInvocation>& collected() const;

private:
    RequestContext& context_;
    std::vector<ombly::git::GitInvocation> collected_;
    std::vector<ombly::git::GitInvocation>* saved_;
};

// Puts the last collected invocation's texts and exit code into the result, unless it carries
// a history rewrite, pinned output, or succeeded with warnings.
void attach_last_invocation(git::reads::GitCommandResult& result, bool output_pinned = false);

git::reads::GitCommandWarning git_warning_with_details(std::string code, std::string message, std::optional<std::string> details);

// A non-interactive run with optional locks off, decoded and recorded in the request's log.
// The result lists its invocation only while the log collects.
CoreResult<git::reads::GitCommandResult> run_recorded(const RequestContext& context, const std::string& directory,
                                          std::vector<std::string> arguments,
                                          std::optional<std::string> input = std::nullopt,
                                          EnvironmentPairs extra_environment = {});

// Validates `root` and runs the arguments there; any exit code is returned in the result.
CoreResult<git::reads::GitCommandResult> run_git_in_workspace(const RequestContext& context, const std::string& root,
                                                  std::vector<std::string> arguments,
                                                  std::optional<std::string> input = std::nullopt);

// Runs a query whose whole output is one path; fails "Could not resolve <what>".
CoreResult<std::string> run_git_for_path(const RequestContext& context, const std::string& directory,
                                         std::vector<std::string> arguments, const std::string& what);

}  // namespace ombly::git::repository
