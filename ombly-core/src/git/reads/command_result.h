// The result of one Git command or write operation: the command's own output and exit code,
// every Git process it ran, and the side results it may carry (a restored stash, a deleted tag
// or branch, a history rewrite, warnings).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "git/git_invocation.h"
#include "protocol/core_error.h"

namespace ombly::git::reads {

// The failure of the operation, carried inside a successful answer.
struct GitOperationError {
    CoreError error;

    friend bool operator==(const GitOperationError&, const GitOperationError&) = default;
};

struct GitStashRestore {
    std::string stash_reference;
    std::vector<std::string> conflicted_paths;

    friend bool operator==(const GitStashRestore&, const GitStashRestore&) = default;
};

enum class GitTagKind { Lightweight, Annotated };

struct GitTagDeletion {
    std::string name;
    std::string deleted_target;
    GitTagKind kind = GitTagKind::Lightweight;
    std::optional<std::string> message;

    friend bool operator==(const GitTagDeletion&, const GitTagDeletion&) = default;
};

struct GitBranchDeletion {
    std::string name;
    std::string deleted_target;

    friend bool operator==(const GitBranchDeletion&, const GitBranchDeletion&) = default;
};

// Whether the working tree had to be refreshed after the rewrite, and how that went.
enum class WorktreeRefresh { NotNeeded, Ready, Failed };

struct GitHistoryRewriteOutcome {
    std::string operation;
    std::string branch;
    std::string original_head;
    std::optional<std::string> new_head;
    std::string recovery_reference;
    bool mutation_applied = false;
    bool outcome_known = false;
    WorktreeRefresh worktree_refresh = WorktreeRefresh::NotNeeded;

    friend bool operator==(const GitHistoryRewriteOutcome&, const GitHistoryRewriteOutcome&) = default;
};

struct GitCommandWarning {
    std::string code;
    std::string message;
    std::optional<std::string> details;

    friend bool operator==(const GitCommandWarning&, const GitCommandWarning&) = default;
};

struct GitCommandResult {
    std::vector<std::string> arguments;
    // The command's stdout followed directly by its stderr.
    std::string output;
    std::string stdout_text;
    std::string stderr_text;
    std::int32_t exit_code = 0;
    std::vector<git::GitInvocation> invocations;
    std::optional<GitOperationError> operation_error;
    std::optional<GitStashRestore> stash_restore;
    std::optional<GitTagDeletion> tag_deletion;
    std::optional<GitBranchDeletion> branch_deletion;
    std::optional<GitHistoryRewriteOutcome> history_rewrite;
    std::vector<GitCommandWarning> warnings;

    friend bool operator==(const GitCommandResult&, const GitCommandResult&) = default;
};

}  // namespace ombly::git::reads
