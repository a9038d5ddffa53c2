#include "git/repository/stashes.h"

#include "base/text/ascii_case.h"
#include "base/text/trim.h"
#include "git/repository/git_result.h"
#include "git/repository/git_text.h"
#include "git/wire/read_repository_requests.h"
#include "runtime/serve_request.h"

namespace ombly::git::repository {
namespace {

std::optional<git::reads::GitStashEntry> parse_stash_line(std::string_view line) {
    const std::vector<std::string_view> fields = split_all(line, "\x1f");
    if (fields.size() < 3 || text::trim_unicode_white_space(fields[0]).empty()) return std::nullopt;
    git::reads::GitStashEntry entry;
    entry.reference = text::trim_unicode_white_space(fields[0]);
    entry.date = text::trim_unicode_white_space(fields[2]);
    entry.oid = fields.size() > 3 ? std::string(text::trim_unicode_white_space(fields[3])) : std::string();
    const std::string_view subject = text::trim_unicode_white_space(fields[1]);
    const std::size_t on = text::to_ascii_lower(subject).find("on ");
    std::optional<std::string_view> rest;
    if (on != std::string::npos) rest = subject.substr(on + 3);
    if (rest) {
        const std::size_t colon = rest->find(':');
        const std::size_t comma = rest->find(',');
        std::optional<std::string_view> candidate;
        if (colon != std::string_view::npos) candidate = rest->substr(0, colon);
        else if (comma != std::string_view::npos) candidate = rest->substr(0, comma);
        if (candidate && !text::trim_unicode_white_space(*candidate).empty()) entry.branch = std::string(text::trim_unicode_white_space(*candidate));
    }
    if (rest && rest->find(':') != std::string_view::npos) {
        entry.message = text::trim_unicode_white_space(rest->substr(rest->find(':') + 1));
    } else if (subject.find(':') != std::string_view::npos) {
        entry.message = text::trim_unicode_white_space(subject.substr(subject.find(':') + 1));
    } else {
        entry.message = subject;
    }
    return entry;
}

}  // namespace

std::vector<git::reads::GitStashEntry> parse_stash_records(std::string_view text) {
    std::vector<git::reads::GitStashEntry> entries;
    for (const std::string_view line : split_lines(text)) {
        if (auto entry = parse_stash_line(line)) entries.push_back(std::move(*entry));
    }
    return entries;
}

namespace {

CoreResult<json::Value> stashes_reply(RequestContext& context, const git::wire::GitStashesRequest& request) {
    // "%ai" is the ISO author date that "--date=iso" would give "%ad"; that option would also
    // turn the selectors into dates (stash@{2024-...}) instead of stash@{0}.
    auto result =
        run_git_in_workspace(context, request.root, {"stash", "list", "--pretty=format:%gd%x1f%gs%x1f%ai%x1f%H"});
    if (!result) return fail(std::move(result).error());
    if (result->exit_code != 0) return fail(CoreError::with_details(CoreErrorCode::ProcessFailed, "Git stash list failed", result->output));
    return git::reads::encode_git_stashes_response(git::reads::GitStashesResponse{parse_stash_records(result->output)});
}

}  // namespace

CoreResult<json::Value> serve_stashes(CommandCall& call) {
    return serve_request<git::wire::GitStashesRequest>(call, stashes_reply);
}

}  // namespace ombly::git::repository
