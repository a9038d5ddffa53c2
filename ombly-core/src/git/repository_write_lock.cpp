#include "git/repository_write_lock.h"

#include "git/git_text.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "git/runner.h"
#include "json/utf8.h"

namespace ombly::execution_policy {
namespace {

struct WriteRegistry {
    std::mutex mutex;
    // Paths compare component by component.
    std::map<std::filesystem::path, std::thread::id> holders;
};

WriteRegistry& registry() {
    static WriteRegistry instance;
    return instance;
}

}  // namespace

RepositoryWriteGuard::RepositoryWriteGuard(RepositoryWriteGuard&& other) noexcept
    : key_(std::move(other.key_)), held_(std::exchange(other.held_, false)) {}

RepositoryWriteGuard::~RepositoryWriteGuard() {
    if (!held_) return;
    WriteRegistry& table = registry();
    std::lock_guard lock(table.mutex);
    table.holders.erase(std::filesystem::path(key_));
}

CoreResult<RepositoryWriteGuard> lock_repository_for_write(const std::string& repository) {
    auto raw = git::run_git(git::GitRun{repository, {"rev-parse", "--path-format=absolute", "--git-common-dir"},
                                        std::nullopt, true, {}, false});
    if (!raw) return fail(std::move(raw).error());
    if (raw->exit_code != 0) return RepositoryWriteGuard({}, false);
    if (!json::is_valid_utf8(raw->stdout_bytes)) {
        return fail(core_error_from_message("Unsupported Git metadata path encoding"));
    }
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::canonical(git::trim_white_space(raw->stdout_bytes), error);
    if (error) {
        return fail(CoreError::with_details(CoreErrorCode::ProcessFailed, "Could not read Git history state", error.message()));
    }
    const std::filesystem::path key = canonical.lexically_normal();
    WriteRegistry& table = registry();
    std::lock_guard lock(table.mutex);
    const auto found = table.holders.find(key);
    if (found != table.holders.end()) {
        if (found->second == std::this_thread::get_id()) return RepositoryWriteGuard(key.string(), false);
        return fail(core_error_from_message("Another Git write operation is running in this repository"));
    }
    table.holders.emplace(key, std::this_thread::get_id());
    return RepositoryWriteGuard(key.string(), true);
}

}  // namespace ombly::execution_policy
