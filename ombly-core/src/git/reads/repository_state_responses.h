// Answers about the repository's own state: the multi-step operation in progress, the staged
// files that still hold conflict markers, and the setup of the repository and the identity.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/value.h"

namespace ombly::git::reads {

// The operation in progress; `None` travels as the empty string.
enum class GitOperationKind { None, Rebase, Merge, CherryPick, Revert };

struct GitOperationStateResponse {
    GitOperationKind kind = GitOperationKind::None;
    // For a rebase: the commit it replays onto, the step being applied and the step count.
    std::optional<std::string> reference;
    std::optional<std::uint64_t> step;
    std::optional<std::uint64_t> total;
    std::vector<std::string> conflicted_paths;

    friend bool operator==(const GitOperationStateResponse&, const GitOperationStateResponse&) = default;
};

struct GitConflictMarkerResponse {
    std::vector<std::string> paths;

    friend bool operator==(const GitConflictMarkerResponse&, const GitConflictMarkerResponse&) = default;
};

// The configuration level from which the identity was read.
enum class GitIdentityScope { Local, Global };

struct GitSetupResponse {
    bool is_repository = false;
    bool has_commits = false;
    std::optional<std::string> branch;
    GitIdentityScope scope = GitIdentityScope::Local;
    // `user.name` and `user.email` at `scope`, then as Git resolves them over all levels.
    std::optional<std::string> configured_name;
    std::optional<std::string> configured_email;
    std::optional<std::string> effective_name;
    std::optional<std::string> effective_email;

    friend bool operator==(const GitSetupResponse&, const GitSetupResponse&) = default;
};

json::Value encode_git_operation_state_response(GitOperationStateResponse response);
json::Value encode_git_conflict_marker_response(GitConflictMarkerResponse response);
json::Value encode_git_setup(GitSetupResponse response);

}  // namespace ombly::git::reads
