// Answers that list what a repository holds besides its history: the files that a commit or
// a comparison changes, the stashes and the worktrees.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "json/value.h"

namespace ombly::git::reads {

struct GitChangedFile {
    std::string status;
    std::string path;

    friend bool operator==(const GitChangedFile&, const GitChangedFile&) = default;
};

// Serves both the commit files and the comparison of two revisions.
struct GitCommitFilesResponse {
    std::vector<GitChangedFile> files;

    friend bool operator==(const GitCommitFilesResponse&, const GitCommitFilesResponse&) = default;
};

struct GitStashEntry {
    std::string reference;
    std::string oid;
    std::string message;
    // The branch the stash was made on, as its subject names it.
    std::optional<std::string> branch;
    std::string date;

    friend bool operator==(const GitStashEntry&, const GitStashEntry&) = default;
};

struct GitStashesResponse {
    std::vector<GitStashEntry> stashes;

    friend bool operator==(const GitStashesResponse&, const GitStashesResponse&) = default;
};

struct GitWorktreeEntry {
    std::string path;
    std::string head;
    std::optional<std::string> branch;
    bool is_current = false;
    bool is_primary = false;
    bool is_bare = false;
    bool is_detached = false;
    bool is_locked = false;
    std::optional<std::string> lock_reason;
    bool is_prunable = false;
    std::optional<std::string> prune_reason;

    friend bool operator==(const GitWorktreeEntry&, const GitWorktreeEntry&) = default;
};

struct GitWorktreesResponse {
    std::vector<GitWorktreeEntry> worktrees;

    friend bool operator==(const GitWorktreesResponse&, const GitWorktreesResponse&) = default;
};

json::Value encode_git_commit_files_response(GitCommitFilesResponse response);
json::Value encode_git_stashes_response(GitStashesResponse response);
json::Value encode_git_worktrees(GitWorktreesResponse response);

}  // namespace ombly::git::reads
