// The line conventions of the line history and the mapping of lines through zero-context
// diffs: the editor's snapshot onto the pinned HEAD revision, and a merge commit's tracked
// lines back along its first-parent chain.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "git/reads/blame_responses.h"
#include "protocol/core_error.h"
#include "runtime/request_context.h"

namespace ombly::git::repository {

struct HunkHeader {
    std::uint64_t old_start = 0;
    std::uint64_t old_count = 0;
    std::uint64_t new_start = 0;
    std::uint64_t new_count = 0;

    friend bool operator==(const HunkHeader&, const HunkHeader&) = default;
};

struct SnapshotLineMap {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> mapped;  // (snapshot line, HEAD line)
    std::vector<std::pair<std::uint64_t, bool>> changed;          // (snapshot line, pure insertion)
};

struct LineRange {
    std::uint64_t first = 0;
    std::uint64_t last = 0;
};

struct MergeMapping {
    std::vector<git::reads::GitLineRange> ranges;
    std::string path;
    std::optional<std::string> previous_path;
};

// CR LF and then lone CR become LF.
std::string normalize_line_endings(std::string_view text);
std::string_view strip_line_ending(std::string_view piece);
// The pieces of a text cut after every line feed (an empty final piece is no line).
std::vector<std::string_view> text_lines(std::string_view text);

std::optional<HunkHeader> parse_hunk_header(std::string_view line);
std::vector<HunkHeader> parse_unified_zero_hunks(std::string_view diff);
SnapshotLineMap map_snapshot_lines(std::uint64_t line_count, const std::vector<HunkHeader>& hunks);
std::vector<git::reads::GitUnmappedLine> label_changed_lines(const std::vector<std::pair<std::uint64_t, bool>>& changed, std::uint64_t start,
                                                 std::uint64_t end);
std::vector<git::reads::GitUnmappedLine> all_new_lines(std::uint64_t start, std::uint64_t end);

// None when the chain listing or the final first-parent diff fails.
CoreResult<std::optional<MergeMapping>> map_merge_first_parent(const RequestContext& context, const std::string& root,
                                                               const std::string& head,
                                                               const std::vector<LineRange>& head_ranges,
                                                               const std::string& path, const std::string& first_parent,
                                                               const std::string& merge);

}  // namespace ombly::git::repository
