#include "git/repository/repository_facts.h"

#include "base/text/trim.h"
#include "base/text/white_space.h"
#include "git/authentication_retry.h"
#include "git/repository/git_result.h"
#include "git/repository/git_text.h"
#include "git/repository/relative_paths.h"
#include "protocol/cancellation.h"

namespace ombly::git::repository {
namespace {

CoreError with_output(std::string message, const git::reads::GitCommandResult& result) {
    return CoreError::with_details(CoreErrorCode::ProcessFailed, std::move(message), result.output);
}

}  // namespace

std::optional<std::string> optional_trimmed_output(const RequestContext& context, const std::string& repository,
                                                   std::vector<std::string> arguments) {
    auto result = run_recorded(context, repository, std::move(arguments));
    if (!result || result->exit_code != 0) return std::nullopt;
    const std::string_view trimmed = text::trim_unicode_white_space(result->output);
    if (trimmed.empty()) return std::nullopt;
    return std::string(trimmed);
}

CoreResult<std::optional<std::string>> current_branch(const RequestContext& context, const std::string& repository) {
    auto result = run_recorded(context, repository, {"branch", "--show-current"});
    if (!result) return fail(std::move(result).error());
    if (result->exit_code != 0) return fail(with_output("Could not determine current branch", *result));
    const std::string_view branch = text::trim_unicode_white_space(result->output);
    if (branch.empty()) return std::optional<std::string>();
    return std::optional<std::string>(std::string(branch));
}

CoreResult<std::string> require_current_branch(const RequestContext& context, const std::string& repository) {
    auto output =
        run_git_with_authentication_retry(context, repository, {"branch", "--show-current"}, std::nullopt, false);
    if (!output) return fail(std::move(output).error());
    git::reads::GitCommandResult result = to_command_result(std::move(*output));
    record_invocation(context, result.invocations);
    if (result.exit_code != 0) return fail(with_output("Could not determine current branch", result));
    const std::string_view branch = text::trim_unicode_white_space(result.output);
    if (branch.empty()) return fail(CoreError::make(CoreErrorCode::InvalidRequest, "Git operation requires a checked out branch"));
    return std::string(branch);
}

CoreResult<std::optional<std::string>> read_config_value(const RequestContext& context, const std::string& repository,
                                                         const std::string& key) {
    auto raw = run_git(context, GitRun{repository, {"config", "--get", key}, std::nullopt, true, {}, false});
    if (!raw) return fail(std::move(raw).error());
    const git::reads::GitCommandResult result = decode_git_result(std::move(*raw), {"config", "--get", key});
    if (result.exit_code == 1) return std::optional<std::string>();
    if (result.exit_code != 0) return fail(with_output("Could not read Git configuration", result));
    const std::string_view value = text::trim_unicode_white_space(result.output);
    if (value.empty()) return std::optional<std::string>();
    if (value.front() == '-' || value.find('\0') != std::string_view::npos || text::contains_white_space(value)) {
        return fail(CoreError::make(CoreErrorCode::InvalidRequest, "Invalid Git push destination"));
    }
    return std::optional<std::string>(std::string(value));
}

CoreResult<std::optional<std::string>> absolute_git_dir(const RequestContext& context, const std::string& repository) {
    auto result = run_recorded(context, repository, {"rev-parse", "--absolute-git-dir"});
    if (!result) return fail(std::move(result).error());
    if (result->exit_code != 0) return fail(with_output("Git rev-parse failed", *result));
    const std::string_view directory = text::trim_unicode_white_space(result->output);
    if (directory.empty()) return std::optional<std::string>();
    return std::optional<std::string>(std::string(directory));
}

CoreResult<std::string> empty_tree_id(const RequestContext& context, const std::string& repository) {
    auto result = run_recorded(context, repository, {"hash-object", "-t", "tree", "--stdin"}, std::string());
    if (!result) return fail(std::move(result).error());
    if (result->exit_code != 0) return fail(with_output("Could not resolve Git's empty tree", *result));
    const std::string_view id = text::trim_unicode_white_space(result->stdout_text);
    if (id.empty() || id.front() == '-' || id.find('\0') != std::string_view::npos) {
        return fail(CoreError::make(CoreErrorCode::InvalidRequest, "Invalid Git revision"));
    }
    return std::string(id);
}

CoreResult<std::string> object_format(const RequestContext& context, const std::string& repository) {
    auto result = run_recorded(context, repository, {"rev-parse", "--show-object-format"});
    if (!result) return fail(std::move(result).error());
    if (result->exit_code != 0) return fail(with_output("Could not determine Git object format", *result));
    return std::string(text::trim_unicode_white_space(result->stdout_text) == "sha256" ? 64 : 40, '0');
}

CoreResult<std::optional<std::set<std::string>>> check_ignore_paths(const RequestContext& context,
                                                                    const std::string& repository,
                                                                    const std::vector<std::string>& paths) {
    if (paths.empty()) return std::optional<std::set<std::string>>(std::set<std::string>{});
    auto result = run_recorded(context, repository, {"check-ignore", "--stdin", "-z"}, encode_pathspec_input(paths));
    if (CoreStatus checked = context.check_operation(); !checked) return fail(checked.error());
    if (!result || (result->exit_code != 0 && result->exit_code != 1)) return std::optional<std::set<std::string>>();
    std::set<std::string> ignored;
    for (const std::string_view piece : split_nonempty(result->stdout_text, '\0')) ignored.emplace(piece);
    return std::optional<std::set<std::string>>(std::move(ignored));
}

CoreResult<std::string> resolve_commit(const RequestContext& context, const std::string& repository,
                                       const std::string& revision) {
    auto result = run_recorded(context, repository,
                               {"rev-parse", "--verify", "--quiet", "--end-of-options", revision + "^{commit}"});
    if (!result) return fail(std::move(result).error());
    const std::string_view id = text::trim_unicode_white_space(result->output);
    if (result->exit_code == 0 && !id.empty()) return std::string(id);
    return fail(CoreError::make(CoreErrorCode::InvalidRequest, "The selected Git commit does not exist"));
}

}  // namespace ombly::git::repository
