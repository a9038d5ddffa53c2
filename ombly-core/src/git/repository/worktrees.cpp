#include "git/repository/worktrees.h"

#include <algorithm>

#include "base/text/lossy_decode.h"
#include "git/repository/git_result.h"
#include "git/repository/git_text.h"
#include "git/repository/workspace_paths.h"
#include "git/wire/read_repository_requests.h"
#include "runtime/serve_request.h"

namespace ombly::git::repository {
namespace {

std::optional<std::string_view> value_after(std::span<const std::string_view> fields, std::string_view prefix) {
    for (const std::string_view field : fields) {
        if (starts_with(field, prefix)) return field.substr(prefix.size());
    }
    return std::nullopt;
}

// A bare flag gives a present flag without a reason; "flag reason" gives the reason.
std::optional<std::optional<std::string>> flag(std::span<const std::string_view> fields, std::string_view name) {
    for (const std::string_view field : fields) {
        if (field == name) return std::optional<std::string>();
        if (field.size() > name.size() && starts_with(field, name) && field[name.size()] == ' ') {
            return std::optional<std::string>(std::string(field.substr(name.size() + 1)));
        }
    }
    return std::nullopt;
}

}  // namespace

CoreResult<git::reads::GitWorktreeEntry> parse_worktree_record(std::span<const std::string_view> fields, bool is_first,
                                                   const std::string& current_top_level) {
    const auto folder = value_after(fields, "worktree ");
    if (!folder || folder->empty()) {
        return fail(CoreError::make(CoreErrorCode::ProcessFailed, "Git returned an invalid worktree record"));
    }
    git::reads::GitWorktreeEntry entry;
    entry.head = value_after(fields, "HEAD ").value_or("");
    if (auto branch = value_after(fields, "branch ")) entry.branch = std::string(*branch);
    if (auto locked = flag(fields, "locked")) {
        entry.is_locked = true;
        entry.lock_reason = *locked;
    }
    if (auto prunable = flag(fields, "prunable")) {
        entry.is_prunable = true;
        entry.prune_reason = *prunable;
    }
    auto path = canonicalize_repository_path(*folder);
    if (!path) return fail(workspace_path_error(path.error()));
    entry.path = text::decode_utf8_lossy(*path);
    entry.is_current = same_path(entry.path, current_top_level);
    entry.is_primary = is_first;
    entry.is_bare = std::find(fields.begin(), fields.end(), "bare") != fields.end();
    entry.is_detached = std::find(fields.begin(), fields.end(), "detached") != fields.end();
    return entry;
}

CoreResult<std::vector<git::reads::GitWorktreeEntry>> list_worktrees(const RequestContext& context, const std::string& repository) {
    auto listed = run_recorded(context, repository, {"worktree", "list", "--porcelain", "-z"});
    if (!listed) return fail(std::move(listed).error());
    if (listed->exit_code != 0) {
        return fail(CoreError::with_details(CoreErrorCode::ProcessFailed, "Git worktree listing failed", listed->output));
    }
    auto top = run_git_for_path(context, repository, {"rev-parse", "--show-toplevel"}, "repository root");
    if (!top) return fail(std::move(top).error());
    auto current = canonicalize_repository_path(*top);
    if (!current) return fail(workspace_path_error(current.error()));
    std::vector<std::vector<std::string_view>> records(1);
    for (const std::string_view piece : split_all(listed->stdout_text, std::string_view("\0", 1))) {
        if (!piece.empty()) {
            records.back().push_back(piece);
        } else if (!records.back().empty()) {
            records.emplace_back();
        }
    }
    std::vector<git::reads::GitWorktreeEntry> entries;
    for (const auto& record : records) {
        if (record.empty()) continue;
        auto entry = parse_worktree_record(record, entries.empty(), *current);
        if (!entry) return fail(std::move(entry).error());
        entries.push_back(std::move(*entry));
    }
    std::stable_sort(entries.begin(), entries.end(), [](const git::reads::GitWorktreeEntry& a, const git::reads::GitWorktreeEntry& b) {
        if (a.is_primary != b.is_primary) return a.is_primary;
        return a.path < b.path;
    });
    return entries;
}

CoreResult<json::Value> serve_worktrees(CommandCall& call) {
    const auto worktrees = [](RequestContext& context, const git::wire::GitWorktreesRequest& request) -> CoreResult<git::reads::GitWorktreesResponse> {
        auto workspace = validate_workspace(context, request.root);
        if (!workspace) return fail(std::move(workspace).error());
        auto entries = list_worktrees(context, *workspace);
        if (!entries) return fail(std::move(entries).error());
        return git::reads::GitWorktreesResponse{std::move(*entries)};
    };
    return serve_request<git::wire::GitWorktreesRequest>(call, worktrees, git::reads::encode_git_worktrees);
}

}  // namespace ombly::git::repository
