#include "git/repository/pull_request_context.h"

#include "base/text/trim.h"
#include "git/reads/pull_request_context_response.h"
#include "git/repository/git_text.h"
#include "git/repository/repository_facts.h"
#include "git/repository/workspace_paths.h"
#include "git/wire/read_repository_requests.h"
#include "runtime/serve_request.h"

namespace ombly::git::repository {
namespace {

std::string without_origin(std::string_view name) {
    while (starts_with(name, "origin/")) name.remove_prefix(7);
    return std::string(name);
}

std::optional<std::string> suggested_base(const RequestContext& context, const std::string& folder,
                                          const std::string& branch, const std::optional<std::string>& fallback) {
    const auto reflog = optional_trimmed_output(
        context, folder, {"reflog", "show", "--format=%gs", "--end-of-options", "refs/heads/" + branch});
    if (!reflog) return fallback;
    constexpr std::string_view kCreated = "branch: Created from ";
    for (const std::string_view line : split_lines(*reflog)) {
        if (line.size() < 21 || !starts_with(line, kCreated)) continue;
        const std::string_view source = line.substr(kCreated.size());
        if (source == "HEAD" || source == "FETCH_HEAD" || source == "ORIG_HEAD") {
            if (auto start = reflog_start_branch(context, folder)) return start;
            continue;
        }
        return without_origin(source);
    }
    return fallback;
}

}  // namespace

std::optional<std::string> reflog_start_branch(const RequestContext& context, const std::string& folder) {
    const auto reflog = optional_trimmed_output(context, folder, {"reflog", "show", "--format=%H", "HEAD"});
    if (!reflog) return std::nullopt;
    const std::vector<std::string_view> lines = split_lines(*reflog);
    const std::string commit(text::trim_unicode_white_space(lines.back()));
    const auto refs = optional_trimmed_output(context, folder,
                                              {"for-each-ref", "--sort=refname", "--format=%(refname)", "--points-at",
                                               commit, "refs/heads", "refs/remotes/origin"});
    if (!refs) return std::nullopt;
    const std::vector<std::string_view> names = split_lines(*refs);
    for (const std::string_view name : names) {
        if (starts_with(name, "refs/heads/")) return std::string(name.substr(11));
    }
    for (const std::string_view name : names) {
        if (starts_with(name, "refs/remotes/origin/") && name.substr(20) != "HEAD") return std::string(name.substr(20));
    }
    return std::nullopt;
}

namespace {

CoreResult<json::Value> pull_request_context_reply(RequestContext& request_context,
                                                   const git::wire::GitPullRequestContextRequest& request) {
    auto folder = validate_workspace(request_context, request.root);
    if (!folder) return fail(std::move(folder).error());
    auto branch = current_branch(request_context, *folder);
    if (!branch) return fail(std::move(branch).error());
    git::reads::PullRequestContext context;
    context.current_branch = *branch;
    std::optional<std::string> default_base;
    if (auto head = optional_trimmed_output(request_context, *folder,
                                            {"symbolic-ref", "--quiet", "--short", "refs/remotes/origin/HEAD"})) {
        default_base = without_origin(*head);
    }
    if (!*branch) {
        context.suggested_base_branch = reflog_start_branch(request_context, *folder);
        if (!context.suggested_base_branch) context.suggested_base_branch = default_base;
        context.requires_publish = true;
        if (auto short_head = optional_trimmed_output(request_context, *folder, {"rev-parse", "--short=8", "HEAD"})) {
            context.suggested_publish_branch = "codex/pr-" + *short_head;
        }
    } else {
        const std::string& name = **branch;
        context.suggested_base_branch = suggested_base(request_context, *folder, name, default_base);
        const std::string remote = "refs/remotes/origin/" + name;
        context.requires_publish = true;
        context.suggested_publish_branch = name;
        if (optional_trimmed_output(request_context, *folder, {"rev-parse", "--verify", "--end-of-options", remote})) {
            const auto count = optional_trimmed_output(request_context, *folder,
                                                       {"rev-list", "--count", "--end-of-options", remote + "..HEAD"});
            if (count && parse_unsigned(*count) == std::optional<std::uint64_t>(0)) {
                context.requires_publish = false;
                context.suggested_publish_branch.reset();
            }
        }
    }
    context.has_uncommitted_changes =
        optional_trimmed_output(request_context, *folder, {"status", "--porcelain", "--untracked-files=normal"})
            .has_value();
    context.detached = !*branch;
    return git::reads::encode_git_pull_request_context(std::move(context));
}

}  // namespace

CoreResult<json::Value> serve_pull_request_context(CommandCall& call) {
    return serve_request<git::wire::GitPullRequestContextRequest>(call, pull_request_context_reply);
}

}  // namespace ombly::git::repository
