#include "git/repository/status.h"

#include "base/text/lossy_decode.h"
#include "base/text/trim.h"
#include "git/repository/git_process.h"
#include "git/repository/git_text.h"
#include "git/repository/status_parse.h"
#include "git/repository/untracked_summary.h"
#include "git/repository/workspace_paths.h"
#include "runtime/serve_request.h"

namespace ombly::git::repository {

std::pair<std::uint64_t, std::uint64_t> upstream_divergence(const RequestContext& context,
                                                            const std::string& repository_root) {
    auto run =
        start_git_process(context, repository_root, {"rev-list", "--left-right", "--count", "@{upstream}...HEAD"});
    if (!run || !run->success()) return {0, 0};
    std::vector<std::uint64_t> numbers;
    const std::string text = text::decode_utf8_lossy(run->stdout_bytes);
    for (const std::string_view piece : split_white_space(text)) {
        if (auto number = parse_unsigned(piece)) numbers.push_back(*number);
        if (numbers.size() == 2) break;
    }
    return {numbers.size() > 1 ? numbers[1] : 0, numbers.empty() ? 0 : numbers[0]};
}

std::string relative_repository_root(const std::string& repository_root, const std::string& workspace) {
    if (path_inside(repository_root, workspace)) {
        if (same_path(repository_root, workspace)) return ".";
        std::string rest = repository_root.substr(std::min(workspace.size(), repository_root.size()));
        while (!rest.empty() && (rest.front() == '/' || rest.front() == '\\')) rest.erase(0, 1);
        return with_forward_slashes(rest);
    }
    return with_forward_slashes(repository_root);
}

CoreResult<git::reads::GitStatusResponse> status(const RequestContext& context, const git::wire::GitStatusRequest& request) {
    auto workspace = existing_workspace_folder(context, request.root);
    if (!workspace) return fail(std::move(workspace).error());
    auto top = start_git_process(context, *workspace, {"rev-parse", "--show-toplevel"});
    if (!top) return fail(std::move(top).error());
    if (!top->success()) return git::reads::GitStatusResponse{};
    const std::string top_text = text::decode_utf8_lossy(top->stdout_bytes);
    auto root = canonicalize_repository_path(trim_line_ends(top_text));
    if (!root) return fail(workspace_path_error(root.error()));
    git::reads::GitStatusResponse response;
    if (auto branch = start_git_process(context, *root, {"branch", "--show-current"})) {
        const std::string decoded = text::decode_utf8_lossy(branch->stdout_bytes);
        const std::string_view name = text::trim_unicode_white_space(decoded);
        if (!name.empty()) response.branch = std::string(name);
    }
    auto listed = start_git_process(
        context, *root,
        {"-c", "core.quotepath=false", "status", "--porcelain=v2", "--ignore-submodules=none", "-z",
         request.summarize_untracked_directories ? "--untracked-files=normal" : "--untracked-files=all"});
    if (!listed) return fail(std::move(listed).error());
    if (!listed->success()) {
        return fail(CoreError::with_details(CoreErrorCode::ProcessFailed, "Git status failed", text::decode_utf8_lossy(listed->stderr_bytes)));
    }
    std::vector<git::reads::GitStatusEntry> entries = parse_status_porcelain_v2(listed->stdout_bytes, request.include_index_only_changes);
    if (request.summarize_untracked_directories) {
        auto summarized = summarize_untracked_directories(context, *root, std::move(entries));
        if (!summarized) return fail(std::move(summarized).error());
        entries = std::move(*summarized);
    }
    auto kept = exclude_nested_repository_entries(std::move(entries), *root, request.repository_roots);
    if (!kept) return fail(std::move(kept).error());
    response.changes = std::move(*kept);
    const auto [ahead, behind] = upstream_divergence(context, *root);
    response.ahead = ahead;
    response.behind = behind;
    response.repository_root = relative_repository_root(*root, *workspace);
    return response;
}

CoreResult<json::Value> serve_status(CommandCall& call) {
    return serve_request<git::wire::GitStatusRequest>(call, status, git::reads::encode_git_response);
}

}  // namespace ombly::git::repository
