#include "git/repository/line_mapping.h"

#include "base/text/trim.h"
#include "git/repository/git_result.h"
#include "git/repository/git_text.h"
#include "git/repository/repository_facts.h"

namespace ombly::git::repository {
namespace {

// "start[,count]" with unsigned numbers; the count is 1 when absent.
std::optional<std::pair<std::uint64_t, std::uint64_t>> parse_range(std::string_view text) {
    const std::size_t comma = text.find(',');
    const std::string_view start = text.substr(0, comma);
    const std::string_view count = comma == std::string_view::npos ? std::string_view("1") : text.substr(comma + 1);
    const auto s = parse_unsigned(start);
    const auto c = parse_unsigned(count);
    if (!s || !c) return std::nullopt;
    return std::make_pair(*s, *c);
}

std::uint64_t range_end(std::uint64_t start, std::uint64_t count) { return count > 0 ? start + count - 1 : start; }

// The file-header rule of the diffs read here: "diff --git a/A b/B".
std::optional<std::pair<std::string_view, std::string_view>> file_header(std::string_view line) {
    if (line.size() < 13 || !starts_with(line, "diff --git a/")) return std::nullopt;
    const std::string_view rest = line.substr(13);
    const std::size_t b = rest.find(" b/");
    if (b == std::string_view::npos) return std::nullopt;
    return std::make_pair(rest.substr(0, b), rest.substr(b + 3));
}

struct FileHunks {
    std::vector<HunkHeader> hunks;
    std::optional<std::string> other_path;  // the rename source
};

FileHunks hunks_for_path(std::string_view diff, const std::string& path) {
    FileHunks found;
    bool in_file = false;
    for (const std::string_view piece : text_lines(diff)) {
        const std::string_view line = strip_line_ending(piece);
        if (auto header = file_header(line)) {
            in_file = header->second == path;
            if (in_file && header->first != path) found.other_path = std::string(header->first);
            continue;
        }
        if (!in_file) continue;
        if (auto hunk = parse_hunk_header(line)) found.hunks.push_back(*hunk);
    }
    return found;
}

std::set<std::uint64_t> map_tracked(const std::set<std::uint64_t>& tracked, const std::vector<HunkHeader>& hunks) {
    std::set<std::uint64_t> mapped;
    for (const std::uint64_t line : tracked) {
        const HunkHeader* containing = nullptr;
        for (const HunkHeader& hunk : hunks) {
            if (hunk.new_count > 0 && hunk.new_start <= line && line <= hunk.new_start + hunk.new_count - 1) {
                containing = &hunk;
                break;
            }
        }
        if (containing) {
            for (std::uint64_t old = containing->old_start; old < containing->old_start + containing->old_count; ++old) mapped.insert(old);
            continue;
        }
        std::int64_t shifted = static_cast<std::int64_t>(line);
        for (const HunkHeader& hunk : hunks) {
            const bool before = hunk.new_count > 0 ? line >= hunk.new_start + hunk.new_count : line > hunk.new_start;
            if (before) shifted += static_cast<std::int64_t>(hunk.old_count) - static_cast<std::int64_t>(hunk.new_count);
        }
        if (shifted >= 1) mapped.insert(static_cast<std::uint64_t>(shifted));
    }
    return mapped;
}

}  // namespace

std::string normalize_line_endings(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out.push_back('\n');
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::string_view strip_line_ending(std::string_view piece) {
    if (!piece.empty() && piece.back() == '\n') {
        piece.remove_suffix(1);
        if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
    }
    return piece;
}

std::vector<std::string_view> text_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t feed = text.find('\n');
        const std::size_t length = feed == std::string_view::npos ? text.size() : feed + 1;
        lines.push_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return lines;
}

std::optional<HunkHeader> parse_hunk_header(std::string_view line) {
    if (line.size() < 4 || !starts_with(line, "@@ -")) return std::nullopt;
    const std::string_view rest = line.substr(4);
    const std::size_t space = rest.find(' ');
    if (space == std::string_view::npos || space + 1 >= rest.size() || rest[space + 1] != '+') return std::nullopt;
    const std::string_view after_plus = rest.substr(space + 2);
    const std::size_t close = after_plus.find(" @@");
    if (close == std::string_view::npos) return std::nullopt;
    const auto old_side = parse_range(rest.substr(0, space));
    const auto new_side = parse_range(after_plus.substr(0, close));
    if (!old_side || !new_side) return std::nullopt;
    return HunkHeader{old_side->first, old_side->second, new_side->first, new_side->second};
}

std::vector<HunkHeader> parse_unified_zero_hunks(std::string_view diff) {
    std::vector<HunkHeader> hunks;
    for (const std::string_view piece : text_lines(diff)) {
        if (auto hunk = parse_hunk_header(strip_line_ending(piece))) hunks.push_back(*hunk);
    }
    return hunks;
}

SnapshotLineMap map_snapshot_lines(std::uint64_t line_count, const std::vector<HunkHeader>& hunks) {
    SnapshotLineMap map;
    std::uint64_t j = 1;
    std::uint64_t h = 1;
    for (const HunkHeader& hunk : hunks) {
        const std::uint64_t limit = hunk.new_start + (hunk.new_count == 0 ? 1 : 0);
        while (j < limit && j <= line_count) map.mapped.emplace_back(j++, h++);
        if (hunk.new_count > 0) {
            const std::uint64_t last = std::min(hunk.new_start + hunk.new_count - 1, line_count);
            while (j <= last) map.changed.emplace_back(j++, hunk.old_count == 0);
        }
        if (hunk.old_count > 0) h = hunk.old_start + hunk.old_count;
    }
    while (j <= line_count) map.mapped.emplace_back(j++, h++);
    return map;
}

std::vector<git::reads::GitUnmappedLine> label_changed_lines(const std::vector<std::pair<std::uint64_t, bool>>& changed, std::uint64_t start,
                                                 std::uint64_t end) {
    std::vector<git::reads::GitUnmappedLine> lines;
    for (const auto& [line, insertion] : changed) {
        if (line >= start && line <= end) lines.push_back(git::reads::GitUnmappedLine{line, insertion ? "new" : "unreliable"});
    }
    return lines;
}

std::vector<git::reads::GitUnmappedLine> all_new_lines(std::uint64_t start, std::uint64_t end) {
    std::vector<git::reads::GitUnmappedLine> lines;
    for (std::uint64_t line = start; line <= end && end >= start; ++line) {
        lines.push_back(git::reads::GitUnmappedLine{line, "new"});
        if (line == UINT64_MAX) break;
    }
    return lines;
}

CoreResult<std::optional<MergeMapping>> map_merge_first_parent(const RequestContext& context, const std::string& root,
                                                               const std::string& head,
                                                               const std::vector<LineRange>& head_ranges,
                                                               const std::string& path, const std::string& first_parent,
                                                               const std::string& merge) {
    std::set<std::uint64_t> tracked;
    for (const LineRange& range : head_ranges) {
        for (std::uint64_t line = range.first; line <= range.last; ++line) tracked.insert(line);
    }
    std::string current_path = path;
    std::string newer = head;
    bool restart = true;
    while (restart) {
        restart = false;
        auto chain = run_git_in_workspace(
            context, root, {"log", "--first-parent", "--format=%H", merge + ".." + newer, "--", current_path});
        if (!chain) return fail(std::move(chain).error());
        if (chain->exit_code != 0) return std::optional<MergeMapping>();
        for (const std::string_view line : split_lines(chain->output)) {
            const std::string commit(text::trim_unicode_white_space(line));
            if (commit.empty()) continue;
            std::string parent;
            auto parsed = run_git_in_workspace(context, root, {"rev-parse", commit + "^"});
            if (parsed && parsed->exit_code == 0) {
                parent = std::string(text::trim_unicode_white_space(parsed->output));
            } else {
                auto empty = empty_tree_id(context, root);
                if (!empty) return fail(std::move(empty).error());
                parent = std::move(*empty);
            }
            auto diff = run_git_in_workspace(
                context, root,
                {"diff", "--unified=0", "--no-ext-diff", "--no-textconv", "--find-renames", parent, commit});
            if (!diff) return fail(std::move(diff).error());
            if (diff->exit_code != 0) continue;
            FileHunks hunks = hunks_for_path(diff->output, current_path);
            tracked = map_tracked(tracked, hunks.hunks);
            if (hunks.other_path) {
                newer = parent;
                current_path = *hunks.other_path;
                restart = true;
                break;
            }
        }
    }
    MergeMapping mapping;
    mapping.path = current_path;
    if (tracked.empty()) return std::optional<MergeMapping>(std::move(mapping));
    auto diff = run_git_in_workspace(
        context, root,
        {"diff", "--unified=0", "--no-ext-diff", "--no-textconv", "--find-renames", first_parent, merge});
    if (!diff) return fail(std::move(diff).error());
    if (diff->exit_code != 0) return std::optional<MergeMapping>();
    FileHunks hunks = hunks_for_path(diff->output, current_path);
    mapping.previous_path = hunks.other_path;
    for (const HunkHeader& hunk : hunks.hunks) {
        const std::uint64_t new_end = range_end(hunk.new_start, hunk.new_count);
        const auto touched = tracked.lower_bound(hunk.new_start);
        if (touched != tracked.end() && *touched <= new_end) {
            mapping.ranges.push_back(git::reads::GitLineRange{hunk.old_start, range_end(hunk.old_start, hunk.old_count), hunk.new_start, new_end});
        }
    }
    return std::optional<MergeMapping>(std::move(mapping));
}

}  // namespace ombly::git::repository
