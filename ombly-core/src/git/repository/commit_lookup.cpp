#include "git/repository/commit_lookup.h"

#include "base/text/trim.h"
#include "git/history/history_record.h"
#include "git/reads/history_responses.h"
#include "git/repository/git_result.h"
#include "git/repository/git_text.h"
#include "git/repository/workspace_paths.h"
#include "git/wire/read_repository_requests.h"
#include "runtime/serve_request.h"

namespace ombly::git::repository {
namespace {

// The revision reaches Git as received; one that is blank, an option or holds NUL is refused.
CoreStatus check_revision(const std::string& commit) {
    if (text::trim_unicode_white_space(commit).empty() || commit.front() == '-' || commit.find('\0') != std::string::npos) {
        return fail(CoreError::make(CoreErrorCode::InvalidRequest, "Invalid Git revision"));
    }
    return Ok{};
}

CoreResult<std::string> validated(const RequestContext& context, const std::string& root, const std::string& commit) {
    auto workspace = validate_workspace(context, root);
    if (!workspace) return fail(std::move(workspace).error());
    if (CoreStatus checked = check_revision(commit); !checked) return fail(checked.error());
    return std::move(*workspace);
}

std::string_view trim_end(std::string_view text) {
    while (!text.empty()) {
        const std::string_view trimmed = text::trim_unicode_white_space(text);
        const std::size_t start = static_cast<std::size_t>(trimmed.data() - text.data());
        if (trimmed.empty()) return {};
        return text.substr(0, start + trimmed.size());
    }
    return text;
}

}  // namespace

std::vector<git::reads::GitChangedFile> parse_name_status(std::string_view text) {
    std::vector<git::reads::GitChangedFile> files;
    for (const std::string_view line : split_lines(text)) {
        const std::vector<std::string_view> fields = split_all(line, "\t");
        if (fields.size() < 2 || fields.back().empty()) continue;
        files.push_back(git::reads::GitChangedFile{std::string(fields.front()), std::string(fields.back())});
    }
    return files;
}

namespace {

CoreResult<json::Value> commit_reply(RequestContext& context, const git::wire::GitCommitRequest& request) {
    auto workspace = validated(context, request.root, request.commit);
    if (!workspace) return fail(std::move(workspace).error());
    auto result = run_recorded(
        context, *workspace,
        {"show", "-s", "--no-show-signature", "--date=format:%Y/%m/%d %H:%M %z",
         "--pretty=format:%H%x1f%h%x1f%P%x1f%an%x1f%ae%x1f%ad%x1f%s%x1f%D%x00%b", "--end-of-options", request.commit});
    if (!result) return fail(std::move(result).error());
    if (result->exit_code != 0) return fail(CoreError::with_details(CoreErrorCode::ProcessFailed, "Git commit lookup failed", result->output));
    const CoreError not_found = CoreError::make(CoreErrorCode::ProcessFailed, "Git commit was not found");
    const std::string_view out = result->stdout_text;
    const std::size_t nul = out.find('\0');
    if (nul == std::string_view::npos) return fail(not_found);
    auto entry = history::parse_history_record(trim_line_ends(out.substr(0, nul)));
    if (!entry) return fail(not_found);
    git::reads::GitCommitResponse response;
    response.commit = std::move(*entry);
    response.body = std::string(trim_end(out.substr(nul + 1)));
    return git::reads::encode_git_commit_response(std::move(response));
}

}  // namespace

CoreResult<json::Value> serve_commit(CommandCall& call) {
    return serve_request<git::wire::GitCommitRequest>(call, commit_reply);
}

namespace {

CoreResult<json::Value> commit_files_reply(RequestContext& context, const git::wire::GitCommitFilesRequest& request) {
    auto workspace = validated(context, request.root, request.commit);
    if (!workspace) return fail(std::move(workspace).error());
    auto result = run_recorded(context, *workspace,
                               {"-c", "core.quotepath=false", "show", "--pretty=format:", "--name-status",
                                "--find-renames", "--end-of-options", request.commit});
    if (!result) return fail(std::move(result).error());
    if (result->exit_code != 0) return fail(CoreError::with_details(CoreErrorCode::ProcessFailed, "Git commit files failed", result->output));
    return git::reads::encode_git_commit_files_response(git::reads::GitCommitFilesResponse{parse_name_status(result->output)});
}

}  // namespace

CoreResult<json::Value> serve_commit_files(CommandCall& call) {
    return serve_request<git::wire::GitCommitFilesRequest>(call, commit_files_reply);
}

}  // namespace ombly::git::repository
