// One Git write per repository (keyed by its common Git directory) in the whole process at a
// time; the owning thread may take it again, and only the outermost guard releases it.
#pragma once

#include <optional>
#include <string>

#include "protocol/core_error.h"

namespace ombly::git {

class RepositoryWriteGuard {
public:
    RepositoryWriteGuard() = default;
    explicit RepositoryWriteGuard(std::string directory) : directory_(std::move(directory)) {}
    RepositoryWriteGuard(RepositoryWriteGuard&& other) noexcept : directory_(std::exchange(other.directory_, std::nullopt)) {}
    RepositoryWriteGuard& operator=(RepositoryWriteGuard&&) = delete;
    ~RepositoryWriteGuard();

private:
    std::optional<std::string> directory_;  // set only while this guard owns the lock
};

// A guard that holds nothing outside a repository; "Another Git write operation is running in
// this repository" when another thread holds it.
CoreResult<RepositoryWriteGuard> lock_repository_for_write(const std::string& repository);

}  // namespace ombly::git
