// Answers that follow lines rather than files: the blame of a file and the history of a line
// range followed back through renames.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/value.h"

namespace ombly::git::reads {

struct GitBlameLine {
    std::uint64_t line = 0;
    std::string commit_hash;
    std::string author_name;
    // Seconds since the Unix epoch; negative before 1970.
    std::int64_t author_time = 0;

    friend bool operator==(const GitBlameLine&, const GitBlameLine&) = default;
};

struct GitBlameResponse {
    std::vector<GitBlameLine> lines;

    friend bool operator==(const GitBlameResponse&, const GitBlameResponse&) = default;
};

struct GitUnmappedLine {
    std::uint64_t line = 0;
    std::string kind;

    friend bool operator==(const GitUnmappedLine&, const GitUnmappedLine&) = default;
};

struct GitLineRange {
    std::uint64_t old_start = 0;
    std::uint64_t old_end = 0;
    std::uint64_t new_start = 0;
    std::uint64_t new_end = 0;

    friend bool operator==(const GitLineRange&, const GitLineRange&) = default;
};

// A merge is compared with its first parent.
enum class GitLineHistoryCommitKind { Commit, MergeFirstParent };

struct GitLineHistoryCommit {
    std::string hash;
    GitLineHistoryCommitKind kind = GitLineHistoryCommitKind::Commit;
    std::string author_name;
    std::int64_t author_time = 0;
    std::string subject;
    std::string path_at_commit;
    std::optional<std::string> previous_path;
    std::string compare_base;
    std::vector<GitLineRange> relevant_ranges;

    friend bool operator==(const GitLineHistoryCommit&, const GitLineHistoryCommit&) = default;
};

struct GitLineHistoryResponse {
    std::string base_commit;
    std::vector<GitUnmappedLine> unmapped_lines;
    std::vector<GitLineHistoryCommit> commits;
    bool truncated = false;

    friend bool operator==(const GitLineHistoryResponse&, const GitLineHistoryResponse&) = default;
};

json::Value encode_git_blame_response(GitBlameResponse response);
json::Value encode_git_line_history_response(GitLineHistoryResponse response);

}  // namespace ombly::git::reads
