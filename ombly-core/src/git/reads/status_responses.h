// Answers of the working-tree status commands: the status itself, the listing of one
// untracked directory, the folders the Git watcher observes and the repositories found
// under a workspace.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "git/reads/status_entry.h"
#include "git/wire/watch_context.h"
#include "json/value.h"

namespace ombly::git::reads {

// Outside a Git work tree: no root, no branch, zero counts and no changes.
struct GitStatusResponse {
    std::optional<std::string> repository_root;
    std::optional<std::string> branch;
    std::uint64_t ahead = 0;
    std::uint64_t behind = 0;
    std::vector<GitStatusEntry> changes;

    friend bool operator==(const GitStatusResponse&, const GitStatusResponse&) = default;
};

struct GitUntrackedDirectoryResponse {
    std::vector<GitStatusEntry> changes;

    friend bool operator==(const GitUntrackedDirectoryResponse&, const GitUntrackedDirectoryResponse&) = default;
};

struct WorkspaceRepository {
    std::string path;

    friend bool operator==(const WorkspaceRepository&, const WorkspaceRepository&) = default;
};

struct WorkspaceRepositoriesResponse {
    std::vector<WorkspaceRepository> repositories;

    friend bool operator==(const WorkspaceRepositoriesResponse&, const WorkspaceRepositoriesResponse&) = default;
};

json::Value encode_git_response(GitStatusResponse response);
json::Value encode_git_untracked_directory(GitUntrackedDirectoryResponse response);
// JSON null when the workspace is not inside a Git work tree.
json::Value encode_git_watch_context(std::optional<git::wire::GitWatchContext> context);
json::Value encode_workspace_repositories(WorkspaceRepositoriesResponse response);

}  // namespace ombly::git::reads
