// One writing thread per repository: write operations take the repository's lock before their
// first Git command and keep the guard until they end. The lock is keyed by Git's common
// directory, so all worktrees of a repository share it. A second writer is refused at once.
// The table of held locks belongs to the core.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "protocol/core_error.h"
#include "runtime/request_context.h"

namespace ombly::git {

class RepositoryWriteLocks;

class RepositoryWriteGuard {
public:
    RepositoryWriteGuard(RepositoryWriteLocks* locks, std::string key, bool held)
        : locks_(locks), key_(std::move(key)), held_(held) {}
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
    RepositoryWriteLocks* locks_;
    std::string key_;
    bool held_ = false;
};

// The repositories being written, by common directory, with the thread that writes each.
class RepositoryWriteLocks {
public:
    RepositoryWriteLocks() = default;
    RepositoryWriteLocks(const RepositoryWriteLocks&) = delete;
    RepositoryWriteLocks& operator=(const RepositoryWriteLocks&) = delete;

    // A guard that holds the lock of `key`, one that does not when the calling thread holds it
    // already, or the refusal when another thread does.
    CoreResult<RepositoryWriteGuard> enter(const std::filesystem::path& key);

private:
    friend class RepositoryWriteGuard;
    void release(const std::string& key);

    std::mutex mutex_;
    // Paths compare component by component.
    std::map<std::filesystem::path, std::thread::id> holders_;
};

// "Another Git write operation is running in this repository" when another thread writes;
// nested locking on the same thread passes with a guard that does not hold.
CoreResult<RepositoryWriteGuard> lock_repository_for_write(const RequestContext& context,
                                                           const std::string& repository);

}  // namespace ombly::git
