#include "git/repository/git_result.h"

#include "base/text/lossy_decode.h"
#include "git/execution_policy.h"
#include "git/repository/git_text.h"
#include "git/repository/workspace_paths.h"

namespace ombly::git::repository {
git::reads::GitCommandResult to_command_result(GitOutput output) {
    git::reads::GitCommandResult result;
    result.arguments = std::move(output.arguments);
    result.output = std::move(output.output);
    result.stdout_text = std::move(output.stdout_text);
    result.stderr_text = std::move(output.stderr_text);
    result.exit_code = output.exit_code;
    for (auto& invocation : output.invocations) {
        result.invocations.push_back(ombly::git::GitInvocation{std::move(invocation.arguments), std::move(invocation.stdout_text),
                                                          std::move(invocation.stderr_text), invocation.exit_code});
    }
    return result;
}

void record_invocation(const RequestContext& context, const std::vector<ombly::git::GitInvocation>& invocations) {
    if (invocations.empty() || !context.invocation_log) return;
    context.invocation_log->push_back(invocations.front());
}

InvocationScope::InvocationScope(RequestContext& context)
    : context_(context), saved_(std::exchange(context.invocation_log, &collected_)) {}

InvocationScope::~InvocationScope() { context_.invocation_log = saved_; }

const std::vector<ombly::git::GitInvocation>& InvocationScope::collected() const { return collected_; }

void attach_last_invocation(git::reads::GitCommandResult& result, bool output_pinned) {
    if (result.history_rewrite || output_pinned) return;
    if (result.exit_code == 0 && !result.warnings.empty()) return;
    if (result.invocations.empty()) return;
    const ombly::git::GitInvocation& last = result.invocations.back();
    result.arguments = last.arguments;
    result.stdout_text = last.stdout_text;
    result.stderr_text = last.stderr_text;
    result.output = last.stdout_text + last.stderr_text;
    result.exit_code = last.exit_code;
}

git::reads::GitCommandWarning git_warning_with_details(std::string code, std::string message, std::optional<std::string> details) {
    return git::reads::GitCommandWarning{std::move(code), std::move(message), std::move(details)};
}

namespace {

// The result's texts and exit code, without the invocation list.
git::reads::GitCommandResult decode_texts(RawGitOutput raw, std::vector<std::string> arguments) {
    git::reads::GitCommandResult result;
    result.stdout_text = text::decode_utf8_lossy(std::move(raw.stdout_bytes));
    result.stderr_text = text::decode_utf8_lossy(std::move(raw.stderr_bytes));
    result.output.reserve(result.stdout_text.size() + result.stderr_text.size());
    result.output.append(result.stdout_text).append(result.stderr_text);
    result.exit_code = raw.exit_code;
    result.arguments = std::move(arguments);
    return result;
}

ombly::git::GitInvocation invocation_of(const git::reads::GitCommandResult& result) {
    return ombly::git::GitInvocation{result.arguments, result.stdout_text, result.stderr_text, result.exit_code};
}

}  // namespace

git::reads::GitCommandResult decode_git_result(RawGitOutput raw, std::vector<std::string> arguments) {
    git::reads::GitCommandResult result = decode_texts(std::move(raw), std::move(arguments));
    result.invocations.push_back(invocation_of(result));
    return result;
}

CoreResult<git::reads::GitCommandResult> run_recorded(const RequestContext& context, const std::string& directory,
                                          std::vector<std::string> arguments, std::optional<std::string> input,
                                          EnvironmentPairs extra_environment) {
    std::vector<std::string> prepared = git::prepare_git_arguments(std::move(arguments));
    auto raw =
        run_git(context, GitRun{directory, prepared, std::move(input), true, std::move(extra_environment), false});
    if (!raw) return fail(std::move(raw).error());
    git::reads::GitCommandResult result = decode_texts(std::move(*raw), std::move(prepared));
    // Readers look at the texts of the result itself; the invocation is copied only while the
    // request's log collects, so large outputs (blame, history pages) are not held twice.
    if (context.invocation_log) {
        result.invocations.push_back(invocation_of(result));
        record_invocation(context, result.invocations);
    }
    return result;
}

CoreResult<git::reads::GitCommandResult> run_git_in_workspace(const RequestContext& context, const std::string& root,
                                                  std::vector<std::string> arguments,
                                                  std::optional<std::string> input) {
    auto workspace = validate_workspace(context, root);
    if (!workspace) return fail(std::move(workspace).error());
    return run_recorded(context, *workspace, std::move(arguments), std::move(input));
}

CoreResult<std::string> run_git_for_path(const RequestContext& context, const std::string& directory,
                                         std::vector<std::string> arguments, const std::string& what) {
    auto result = run_recorded(context, directory, std::move(arguments));
    if (!result) return fail(std::move(result).error());
    if (result->exit_code != 0) {
        return fail(CoreError::with_details(CoreErrorCode::ProcessFailed, "Could not resolve " + what, result->output));
    }
    const std::string_view printed = trim_line_ends(result->output);
    if (printed.empty()) return fail(CoreError::make(CoreErrorCode::ProcessFailed, "Could not resolve " + what));
    if (auto refused = reject_verbatim_path(printed)) return fail(workspace_path_error(*refused));
    return std::string(printed);
}

}  // namespace ombly::git::repository
