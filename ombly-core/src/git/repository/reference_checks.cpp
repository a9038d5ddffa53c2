#include "git/repository/reference_checks.h"

#include "base/text/lossy_decode.h"
#include "base/text/trim.h"
#include "base/text/white_space.h"
#include "git/repository/git_result.h"
#include "git/repository/git_text.h"
#include "git/repository/relative_paths.h"

namespace ombly::git::repository {
namespace {

bool has_line_break_or_nul(std::string_view text) { return text.find_first_of(std::string_view("\0\n\r", 3)) != std::string_view::npos; }

CoreError invalid_remote_branch() { return CoreError::make(CoreErrorCode::InvalidRequest, "Invalid remote branch name"); }

}  // namespace

CoreError invalid_reference_error() { return CoreError::make(CoreErrorCode::InvalidRequest, "Invalid Git reference"); }

CoreResult<std::string> required_string_field(const std::optional<std::string>& value, std::string_view field) {
    if (value) {
        const std::string_view trimmed = text::trim_unicode_white_space(*value);
        if (!trimmed.empty() && trimmed.find('\0') == std::string_view::npos) return std::string(trimmed);
    }
    return fail(CoreError::make(CoreErrorCode::InvalidRequest, "Missing or invalid Git " + std::string(field)));
}

CoreResult<std::string> required_reference_argument(const std::optional<std::string>& reference) {
    auto value = required_string_field(reference, "reference");
    if (!value) return value;
    if (value->front() == '-' || text::contains_white_space(*value)) return fail(invalid_reference_error());
    return value;
}

std::vector<std::string> remotes_prefixing_branch(const std::vector<std::string_view>& lines, std::string_view branch) {
    std::vector<std::string> remotes;
    for (const std::string_view line : lines) {
        const std::string_view name = text::trim_unicode_white_space(line);
        if (name.empty()) continue;
        if (branch.size() >= name.size() + 1 && starts_with(branch, name) && branch[name.size()] == '/') remotes.emplace_back(name);
    }
    return remotes;
}

CoreResult<std::pair<std::string, std::string>> resolve_remote_for_branch(const RequestContext& context,
                                                                          const std::string& repository,
                                                                          std::string_view reference) {
    constexpr std::string_view kPrefix = "refs/remotes/";
    if (!starts_with(reference, kPrefix)) return fail(invalid_remote_branch());
    auto listed = run_git(context, GitRun{repository, {"remote"}, std::nullopt, true, {}, false});
    if (!listed) return fail(std::move(listed).error());
    if (listed->exit_code != 0) {
        return fail(CoreError::with_details(CoreErrorCode::ProcessFailed, "Git remote lookup failed", text::decode_utf8_lossy(listed->stderr_bytes)));
    }
    const std::string_view rest = reference.substr(kPrefix.size());
    const std::string text = text::decode_utf8_lossy(listed->stdout_bytes);
    std::string remote;
    for (std::string& candidate : remotes_prefixing_branch(split_lines(text), rest)) {
        if (candidate.size() > remote.size()) remote = std::move(candidate);
    }
    if (remote.empty()) return fail(invalid_remote_branch());
    std::string branch(rest.substr(remote.size() + 1));
    if (branch.empty() || remote.front() == '-' || branch.front() == '-' || !is_safe_relative_path(remote) || !is_safe_relative_path(branch)) {
        return fail(invalid_remote_branch());
    }
    return std::make_pair(std::move(remote), std::move(branch));
}

CoreResult<GitReferenceRequest> resolve_reference(const RequestContext& context, const std::string& repository,
                                                  const GitReferenceRequest& reference) {
    if (has_line_break_or_nul(reference.full_name) || has_line_break_or_nul(reference.short_name)) return fail(invalid_reference_error());
    if (text::contains_white_space(reference.full_name) || text::trim_unicode_white_space(reference.short_name).size() != reference.short_name.size()) {
        return fail(invalid_reference_error());
    }
    std::string_view prefix;
    if (reference.kind == "local") prefix = "refs/heads/";
    else if (reference.kind == "remote") prefix = "refs/remotes/";
    else if (reference.kind == "tag") prefix = "refs/tags/";
    else return fail(invalid_reference_error());
    if (reference.full_name.size() <= prefix.size() || !starts_with(reference.full_name, prefix) ||
        std::string_view(reference.full_name).substr(prefix.size()) != reference.short_name) {
        return fail(invalid_reference_error());
    }
    auto checked = run_recorded(context, repository, {"check-ref-format", reference.full_name});
    if (!checked) return fail(std::move(checked).error());
    if (checked->exit_code != 0) return fail(invalid_reference_error());
    if (reference.kind == "remote") {
        auto split = resolve_remote_for_branch(context, repository, reference.full_name);
        if (!split) return fail(std::move(split).error());
        if (split->second == "HEAD") return fail(invalid_reference_error());
    }
    return reference;
}

}  // namespace ombly::git::repository
