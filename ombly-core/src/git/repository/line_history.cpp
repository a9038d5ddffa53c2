#include "git/repository/line_history.h"

#include <algorithm>

#include "base/text/trim.h"
#include "git/repository/git_result.h"
#include "git/repository/git_text.h"
#include "git/repository/line_mapping.h"
#include "git/repository/relative_paths.h"
#include "git/repository/scratch_directory.h"
#include "runtime/serve_request.h"

namespace ombly::git::repository {
namespace {

constexpr std::string_view kLogFormat = "--pretty=format:%x1e%H%x1f%an%x1f%at%x1f%P%x1f%s";

CoreError invalid(std::string message) { return CoreError::make(CoreErrorCode::InvalidRequest, std::move(message)); }
CoreError process_failed(std::string message, std::string details) {
    return CoreError::with_details(CoreErrorCode::ProcessFailed, std::move(message), std::move(details));
}
CoreError staging_error(const platform::IoError& error) {
    return CoreError::with_details(CoreErrorCode::Unknown, "Could not stage the line-history snapshot", error.text());
}

git::reads::GitLineHistoryResponse all_new(std::string base, std::uint64_t start, std::uint64_t end) {
    git::reads::GitLineHistoryResponse response;
    response.base_commit = std::move(base);
    response.unmapped_lines = all_new_lines(start, end);
    return response;
}

std::vector<LineRange> head_ranges(const SnapshotLineMap& map, std::uint64_t start, std::uint64_t end) {
    std::vector<LineRange> ranges;
    for (const auto& [snapshot, head] : map.mapped) {
        if (snapshot < start || snapshot > end) continue;
        if (!ranges.empty() && ranges.back().last + 1 == head) {
            ranges.back().last = head;
        } else {
            ranges.push_back(LineRange{head, head});
        }
    }
    return ranges;
}

std::optional<git::reads::GitLineHistoryCommit> read_record(std::string_view piece, const std::string& path) {
    while (!piece.empty() && piece.front() == '\n') piece.remove_prefix(1);
    if (text::trim_unicode_white_space(piece).empty()) return std::nullopt;
    const std::size_t feed = piece.find('\n');
    const std::string_view header = piece.substr(0, feed);
    const std::string_view patch = feed == std::string_view::npos ? std::string_view() : piece.substr(feed + 1);
    const std::vector<std::string_view> fields = split_all(header, "\x1f");
    if (fields.size() < 5) return std::nullopt;
    git::reads::GitLineHistoryCommit commit;
    commit.hash = fields[0];
    commit.author_name = fields[1];
    commit.author_time = parse_signed(fields[2]).value_or(0);
    std::vector<std::string> parents;
    for (const std::string_view parent : split_white_space(fields[3])) parents.emplace_back(parent);
    commit.subject = fields[4];
    commit.path_at_commit = path;
    for (const std::string_view raw : text_lines(patch)) {
        const std::string_view line = strip_line_ending(raw);
        if (line.size() >= 13 && starts_with(line, "diff --git a/")) {
            const std::string_view rest = line.substr(13);
            const std::size_t b = rest.find(" b/");
            if (b == std::string_view::npos) continue;
            commit.path_at_commit = rest.substr(b + 3);
            if (rest.substr(0, b) != rest.substr(b + 3)) commit.previous_path = std::string(rest.substr(0, b));
            continue;
        }
        if (auto hunk = parse_hunk_header(line)) {
            commit.relevant_ranges.push_back(git::reads::GitLineRange{hunk->old_start, hunk->old_count > 0 ? hunk->old_start + hunk->old_count - 1 : hunk->old_start,
                                                          hunk->new_start, hunk->new_count > 0 ? hunk->new_start + hunk->new_count - 1 : hunk->new_start});
        }
    }
    commit.kind = parents.size() >= 2 ? git::reads::GitLineHistoryCommitKind::MergeFirstParent : git::reads::GitLineHistoryCommitKind::Commit;
    commit.compare_base = parents.empty() ? std::string() : parents.front();
    return commit;
}

}  // namespace

CoreResult<git::reads::GitLineHistoryResponse> line_history(const RequestContext& context, const git::wire::GitLineHistoryRequest& request) {
    const std::uint64_t start = request.start_line.value;
    const std::uint64_t end = request.end_line.value;
    if (!is_safe_relative_path(request.path)) return fail(invalid("Git line history contains an invalid path"));
    if (start < 1 || end < start) return fail(invalid("Git line history requires an ascending one-based line range"));
    if (request.content.size() > kLineHistorySnapshotBudget) {
        return fail(CoreError::with_details(CoreErrorCode::InvalidRequest, "Git line history snapshot exceeds the size budget",
                                            std::to_string(request.content.size()) + " bytes"));
    }
    std::uint64_t limit = request.limit ? request.limit->value : 50;
    limit = std::clamp<std::uint64_t>(limit, 1, 200);
    const std::string snapshot = normalize_line_endings(request.content);
    const std::uint64_t line_count = text_lines(snapshot).size();
    const std::uint64_t requestable = snapshot.empty() ? 1 : line_count + (snapshot.back() == '\n' ? 1 : 0);
    if (end > requestable) return fail(invalid("Git line history range exceeds the snapshot"));

    auto pinned = run_git_in_workspace(context, request.root, {"rev-parse", "HEAD"});
    if (!pinned) return fail(std::move(pinned).error());
    std::string head;
    if (pinned->exit_code == 0) {
        head = text::trim_unicode_white_space(pinned->output);
    } else if (pinned->output.find("unknown revision") == std::string::npos) {
        return fail(process_failed("Git line history could not resolve HEAD", pinned->output));
    }
    if (head.empty()) return all_new(std::string(), start, end);

    auto shown = run_git_in_workspace(context, request.root, {"show", head + ":" + request.path});
    if (!shown) return fail(std::move(shown).error());
    if (shown->exit_code != 0) {
        if (shown->output.find("does not exist") != std::string::npos) return all_new(head, start, end);
        return fail(process_failed("Git line history could not read the pinned revision", shown->output));
    }

    auto scratch = ScratchDirectory::create(context.core.core_events(), "ombly-line-history");
    if (!scratch) {
        return fail(CoreError::with_details(CoreErrorCode::Unknown, "Could not create a line-history scratch directory", scratch.error().text()));
    }
    const std::string head_file = scratch->path() + "/head.txt";
    const std::string snapshot_file = scratch->path() + "/snapshot.txt";
    if (auto written = write_scratch_file(head_file, normalize_line_endings(shown->output)); !written) return fail(staging_error(written.error()));
    if (auto written = write_scratch_file(snapshot_file, snapshot); !written) return fail(staging_error(written.error()));
    auto diff = run_git_in_workspace(
        context, request.root,
        {"diff", "--no-index", "--unified=0", "--no-ext-diff", "--no-textconv", "--", head_file, snapshot_file});
    if (!diff) return fail(std::move(diff).error());
    if (diff->exit_code > 1 || diff->exit_code < 0) return fail(process_failed("Git line history mapping failed", diff->output));

    const SnapshotLineMap map = map_snapshot_lines(line_count, parse_unified_zero_hunks(diff->output));
    const std::vector<LineRange> ranges = head_ranges(map, start, end);
    git::reads::GitLineHistoryResponse response;
    response.base_commit = head;
    response.unmapped_lines = label_changed_lines(map.changed, start, end);
    for (std::uint64_t line = std::max(start, line_count + 1); line <= end; ++line) response.unmapped_lines.push_back(git::reads::GitUnmappedLine{line, "new"});
    std::stable_sort(response.unmapped_lines.begin(), response.unmapped_lines.end(),
                     [](const git::reads::GitUnmappedLine& a, const git::reads::GitUnmappedLine& b) { return a.line < b.line; });
    if (ranges.empty()) return response;

    std::vector<std::string> arguments{"log"};
    for (const LineRange& range : ranges) {
        arguments.push_back("-L" + std::to_string(range.first) + "," + std::to_string(range.last) + ":" + request.path);
    }
    for (const char* option : {"--first-parent", "--patch", "--unified=0", "--no-color", "--no-ext-diff", "--no-textconv"}) arguments.emplace_back(option);
    arguments.push_back("--max-count=" + std::to_string(limit + 1));
    arguments.emplace_back(kLogFormat);
    arguments.emplace_back("--end-of-options");
    arguments.push_back(head);
    auto log = run_git_in_workspace(context, request.root, std::move(arguments));
    if (!log) return fail(std::move(log).error());
    if (log->exit_code != 0) return fail(process_failed("Git line history query failed", log->output));
    for (const std::string_view piece : split_all(log->output, "\x1e")) {
        auto commit = read_record(piece, request.path);
        if (!commit) continue;
        if (commit->kind == git::reads::GitLineHistoryCommitKind::MergeFirstParent && !commit->compare_base.empty()) {
            auto mapped = map_merge_first_parent(context, request.root, head, ranges, request.path,
                                                 commit->compare_base, commit->hash);
            if (!mapped) return fail(std::move(mapped).error());
            if (*mapped) {
                commit->relevant_ranges = std::move((*mapped)->ranges);
                if ((*mapped)->path != commit->path_at_commit) {
                    commit->path_at_commit = (*mapped)->path;
                    commit->previous_path = (*mapped)->previous_path;
                } else if (!commit->previous_path) {
                    commit->previous_path = (*mapped)->previous_path;
                }
            }
        }
        response.commits.push_back(std::move(*commit));
    }
    if (response.commits.size() > limit) {
        response.truncated = true;
        response.commits.resize(limit);
    }
    return response;
}

CoreResult<json::Value> serve_line_history(CommandCall& call) {
    return serve_request<git::wire::GitLineHistoryRequest>(call, line_history, git::reads::encode_git_line_history_response);
}

}  // namespace ombly::git::repository
