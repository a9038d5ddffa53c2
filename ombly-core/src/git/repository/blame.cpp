#include "git/repository/blame.h"

#include "git/repository/git_result.h"
#include "git/repository/git_text.h"
#include "git/repository/relative_paths.h"
#include "git/wire/read_repository_requests.h"
#include "runtime/serve_request.h"

namespace ombly::git::repository {
std::vector<git::reads::GitBlameLine> parse_blame_porcelain(std::string_view text) {
    std::vector<git::reads::GitBlameLine> lines;
    std::string hash;
    std::uint64_t line_number = 0;
    std::string author = "Unknown";
    std::int64_t author_time = 0;
    for (const std::string_view line : split_lines(text)) {
        // Only a line whose first token may be 40 bytes long can be a header; the cheap look at
        // the first bytes spares the split for the dozen other lines of every block.
        const std::size_t lead = line.find_first_not_of(" \t\n\v\f\r");
        const bool may_be_header = lead != std::string_view::npos && line.size() - lead >= 40;
        const std::vector<std::string_view> tokens = may_be_header ? split_white_space(line, 3) : std::vector<std::string_view>{};
        if (tokens.size() >= 3 && tokens[0].size() == 40) {
            if (auto number = parse_unsigned(tokens[2])) {
                hash = tokens[0];
                line_number = *number;
            }
            continue;
        }
        if (line.size() > 6 && starts_with(line, "author ")) {
            author = line.substr(7);
        } else if (line.size() >= 12 && starts_with(line, "author-time ")) {
            author_time = parse_signed(line.substr(12)).value_or(0);
        } else if (!line.empty() && line.front() == '\t' && line_number != 0) {
            lines.push_back(git::reads::GitBlameLine{line_number++, hash, author, author_time});
        }
    }
    return lines;
}

namespace {

CoreResult<json::Value> blame_reply(RequestContext& context, const git::wire::GitBlameRequest& request) {
    if (!is_safe_relative_path(request.path)) {
        return fail(CoreError::make(CoreErrorCode::InvalidRequest, "Git blame contains an invalid path"));
    }
    auto result = run_git_in_workspace(context, request.root, {"blame", "--line-porcelain", "--", request.path});
    if (!result) return fail(std::move(result).error());
    if (result->exit_code != 0) return fail(CoreError::with_details(CoreErrorCode::ProcessFailed, "Git blame failed", result->output));
    return git::reads::encode_git_blame_response(git::reads::GitBlameResponse{parse_blame_porcelain(result->output)});
}

}  // namespace

CoreResult<json::Value> serve_blame(CommandCall& call) {
    return serve_request<git::wire::GitBlameRequest>(call, blame_reply);
}

}  // namespace ombly::git::repository
