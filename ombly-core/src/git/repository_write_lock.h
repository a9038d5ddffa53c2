// One writing thread per repository: write operations take the repository's lock before their
// first Git command and keep the guard until they end. The lock is keyed by Git's common
// directory, so all worktrees of a repository share it. A second writer is refused at once.
#pragma once

#include <string>

#include "protocol/core_error.h"

namespace ombly::execution_policy {

class RepositoryWriteGuard {
public:
    RepositoryWriteGuard(std::string key, bool held) : key_(std::move(key)), held_(held) {}
    RepositoryWriteGuard(RepositoryWriteGuard&& other) noexcept;
    RepositoryWriteGuard& operator=(RepositoryWriteGuard&&) = delete;
    RepositoryWriteGuard(const RepositoryWriteGuard&) = delete;
    RepositoryWriteGuard& operator=(const RepositoryWriteGuard&) = delete;
    ~RepositoryWriteGuard();

    // The common directory; empty when nothing needed locking (not a repository).
    const std::string& key() const { return key_; }
    // Whether this guard entered the lock and releases it.
    bool held() const { return held_; }

private:
    std::string key_;
    bool held_ = false;
};

// "Another Git write operation is running in this repository" when another thread writes;
// nested locking on the same thread passes with a guard that does not hold.
CoreResult<RepositoryWriteGuard> lock_repository_for_write(const std::string& repository);

}  // namespace ombly::execution_policy
