// A diff in text and structured form: side-by-side rows, hunks, and optionally the same split
// by file. Answers the diff command and the parse of a saved patch alike.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/value.h"

namespace ombly::git::reads {

struct GitDiffRow {
    std::optional<std::uint64_t> old_line;
    std::optional<std::uint64_t> new_line;
    std::optional<std::string> left;
    std::optional<std::string> right;
    std::string kind;
    std::optional<std::string> hunk_id;
    // Only rows that differ in white space or line endings alone carry the flag.
    std::optional<bool> is_invisible_change;

    friend bool operator==(const GitDiffRow&, const GitDiffRow&) = default;
};

struct GitDiffHunk {
    std::string id;
    std::string header;
    std::string patch;
    std::optional<std::string> content_patch;

    friend bool operator==(const GitDiffHunk&, const GitDiffHunk&) = default;
};

struct GitDiffLine {
    std::string line_type;
    std::string content;
    std::optional<std::uint64_t> old_line;
    std::optional<std::uint64_t> new_line;

    friend bool operator==(const GitDiffLine&, const GitDiffLine&) = default;
};

struct GitDiffFile {
    std::string path;
    std::optional<std::string> original_path;
    std::string status;
    std::string patch;
    std::vector<GitDiffRow> rows;
    std::vector<GitDiffHunk> hunks;
    std::vector<GitDiffLine> lines;
    bool is_binary = false;
    bool has_lossy_line_endings = false;
    std::optional<std::uint64_t> additions;
    std::optional<std::uint64_t> deletions;

    friend bool operator==(const GitDiffFile&, const GitDiffFile&) = default;
};

struct GitDiffResponse {
    std::string patch;
    std::vector<GitDiffRow> rows;
    std::vector<GitDiffHunk> hunks;
    bool has_decoding_loss = false;
    // Present only when the handler split the diff by file.
    std::optional<std::vector<GitDiffFile>> files;

    friend bool operator==(const GitDiffResponse&, const GitDiffResponse&) = default;
};

json::Value encode_git_diff_response(GitDiffResponse response);

}  // namespace ombly::git::reads
