// Answers of the history view: the first page with the references to pick from, further
// pages of a streamed history, the closing of a history cursor, the reference list alone and
// one commit with its body.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "git/reference_lines.h"
#include "json/value.h"
#include "wire/git_commit_summary.h"

namespace ombly::git::reads {

struct GitHistoryResponse {
    std::vector<git::GitReferenceEntry> references;
    std::vector<git::GitReferenceEntry> recent_references;
    std::vector<GitCommitSummary> commits;
    bool has_more = false;
    std::optional<std::string> user_name;
    std::optional<std::string> user_email;

    friend bool operator==(const GitHistoryResponse&, const GitHistoryResponse&) = default;
};

// A page carries at most the continuation of the kind in use: a cursor or an offset.
struct GitHistoryPageResponse {
    std::vector<GitCommitSummary> commits;
    std::optional<std::string> next_cursor;
    std::optional<std::uint64_t> next_offset;
    bool has_more = false;

    friend bool operator==(const GitHistoryPageResponse&, const GitHistoryPageResponse&) = default;
};

struct GitReferencesResponse {
    std::vector<git::GitReferenceEntry> references;
    std::vector<git::GitReferenceEntry> recent_references;
    std::optional<std::string> user_name;
    std::optional<std::string> user_email;

    friend bool operator==(const GitReferencesResponse&, const GitReferencesResponse&) = default;
};

struct GitCommitResponse {
    GitCommitSummary commit;
    std::string body;

    friend bool operator==(const GitCommitResponse&, const GitCommitResponse&) = default;
};

json::Value encode_git_history_response(GitHistoryResponse response);
json::Value encode_git_history_page_response(GitHistoryPageResponse response);
// {"closed": ...}: whether a cursor with the requested id was open and is now released.
json::Value encode_git_history_cursor_close_response(bool closed);
json::Value encode_git_references_response(GitReferencesResponse response);
json::Value encode_git_commit_response(GitCommitResponse response);

}  // namespace ombly::git::reads
