#include "git/repository/operation_state.h"

#include <algorithm>

#include "base/text/trim.h"
#include "git/repository/file_reads.h"
#include "git/repository/git_result.h"
#include "git/repository/git_text.h"
#include "git/repository/repository_facts.h"
#include "git/repository/workspace_paths.h"
#include "git/wire/read_repository_requests.h"
#include "base/text/utf8.h"
#include "runtime/serve_request.h"

namespace ombly::git::repository {
namespace {

constexpr std::string_view kUnmergedPairs[] = {"DD", "AU", "UD", "UA", "DU", "AA", "UU"};

CoreError io_failure(const platform::IoError& error) {
    if (error.os_code != 0) return core_error_from_io(error.os_code);
    return CoreError::make(CoreErrorCode::Unknown, error.message);
}

std::optional<std::string> read_trimmed_text(const std::string& path) {
    auto content = read_file(path);
    if (!content || !text::is_valid_utf8(*content)) return std::nullopt;
    const std::string_view text = text::trim_unicode_white_space(*content);
    if (text.empty()) return std::nullopt;
    return std::string(text);
}

}  // namespace

std::optional<std::uint64_t> read_rebase_counter(const std::string& directory, std::string_view name) {
    const auto text = read_trimmed_text(join_path(directory, name));
    if (!text) return std::nullopt;
    return parse_unsigned(*text);
}

std::vector<std::string> unmerged_status_paths(const std::vector<std::string_view>& lines) {
    std::vector<std::string> paths;
    for (const std::string_view line : lines) {
        if (line.size() < 4) continue;
        const std::string_view pair = line.substr(0, 2);
        if (std::find(std::begin(kUnmergedPairs), std::end(kUnmergedPairs), pair) == std::end(kUnmergedPairs)) continue;
        const std::string_view path = text::trim_unicode_white_space(line.substr(3));
        if (!path.empty()) paths.emplace_back(path);
    }
    return paths;
}

CoreResult<git::reads::GitOperationStateResponse> operation_state(const RequestContext& context, const std::string& root) {
    auto workspace = validate_workspace(context, root);
    if (!workspace) return fail(std::move(workspace).error());
    auto git_dir = absolute_git_dir(context, *workspace);
    if (!git_dir) return fail(std::move(git_dir).error());
    git::reads::GitOperationStateResponse response;
    if (*git_dir) {
        std::optional<std::string> state_directory;
        for (const char* name : {"rebase-merge", "rebase-apply"}) {
            auto exists = entry_exists(join_path(**git_dir, name));
            if (!exists) return fail(io_failure(exists.error()));
            if (*exists) {
                state_directory = join_path(**git_dir, name);
                break;
            }
        }
        if (state_directory) {
            response.kind = git::reads::GitOperationKind::Rebase;
            response.step = read_rebase_counter(*state_directory, "msgnum");
            response.total = read_rebase_counter(*state_directory, "end");
            response.reference = read_trimmed_text(join_path(*state_directory, "onto"));
        } else {
            constexpr std::pair<const char*, git::reads::GitOperationKind> kHeads[] = {
                {"MERGE_HEAD", git::reads::GitOperationKind::Merge}, {"CHERRY_PICK_HEAD", git::reads::GitOperationKind::CherryPick}, {"REVERT_HEAD", git::reads::GitOperationKind::Revert}};
            for (const auto& [name, kind] : kHeads) {
                auto exists = entry_exists(join_path(**git_dir, name));
                if (!exists) return fail(io_failure(exists.error()));
                if (*exists) {
                    response.kind = kind;
                    break;
                }
            }
        }
    }
    auto status = run_recorded(context, *workspace, {"status", "--porcelain"});
    if (!status) return fail(std::move(status).error());
    if (status->exit_code != 0) return fail(CoreError::with_details(CoreErrorCode::ProcessFailed, "Git status failed", status->output));
    std::vector<std::string_view> lines;
    for (const std::string_view line : split_all(status->output, "\n")) lines.push_back(line);
    response.conflicted_paths = unmerged_status_paths(lines);
    std::sort(response.conflicted_paths.begin(), response.conflicted_paths.end());
    response.conflicted_paths.erase(std::unique(response.conflicted_paths.begin(), response.conflicted_paths.end()),
                                    response.conflicted_paths.end());
    return response;
}

CoreResult<json::Value> serve_operation_state(CommandCall& call) {
    return serve_request<git::wire::GitOperationStateRequest>(
        call,
        [](RequestContext& context, const git::wire::GitOperationStateRequest& request) {
            return operation_state(context, request.root);
        },
        git::reads::encode_git_operation_state_response);
}

}  // namespace ombly::git::repository
