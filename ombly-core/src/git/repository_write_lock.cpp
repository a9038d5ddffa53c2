#include "git/repository_write_lock.h"

#include <filesystem>

#include "base/text/trim.h"
#include "base/text/utf8.h"
#include "git/runner.h"
#include "platform/files/path_calls.h"
#include "runtime/core.h"

namespace ombly::git {

RepositoryWriteGuard::RepositoryWriteGuard(RepositoryWriteGuard&& other) noexcept
    : locks_(other.locks_), key_(std::move(other.key_)), held_(std::exchange(other.held_, false)) {}

RepositoryWriteGuard::~RepositoryWriteGuard() {
    if (held_) locks_->release(key_);
}

CoreResult<RepositoryWriteGuard> RepositoryWriteLocks::enter(const std::filesystem::path& key) {
    std::lock_guard lock(mutex_);
    const auto found = holders_.find(key);
    if (found != holders_.end()) {
        if (found->second == std::this_thread::get_id()) return RepositoryWriteGuard(this, key.string(), false);
        return fail(core_error_from_message("Another Git write operation is running in this repository"));
    }
    holders_.emplace(key, std::this_thread::get_id());
    return RepositoryWriteGuard(this, key.string(), true);
}

void RepositoryWriteLocks::release(const std::string& key) {
    std::lock_guard lock(mutex_);
    holders_.erase(std::filesystem::path(key));
}

CoreResult<RepositoryWriteGuard> lock_repository_for_write(const RequestContext& context,
                                                           const std::string& repository) {
    auto raw = git::run_git(
        context,
        git::GitRun{
            repository, {"rev-parse", "--path-format=absolute", "--git-common-dir"}, std::nullopt, true, {}, false});
    if (!raw) return fail(std::move(raw).error());
    if (raw->exit_code != 0) return RepositoryWriteGuard(nullptr, {}, false);
    if (!text::is_valid_utf8(raw->stdout_bytes)) {
        return fail(core_error_from_message("Unsupported Git metadata path encoding"));
    }
    const auto canonical = platform::files::real_path(std::string(text::trim_ascii_white_space(raw->stdout_bytes)));
    if (!canonical) {
        return fail(CoreError::with_details(CoreErrorCode::ProcessFailed, "Could not read Git history state",
                                            canonical.error().message));
    }
    return context.core.write_locks().enter(std::filesystem::path(*canonical).lexically_normal());
}

}  // namespace ombly::git
