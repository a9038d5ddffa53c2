#include "git/repository/write_lock.h"

#include <map>
#include <mutex>
#include <thread>

#include "git/repository/git_text.h"
#include "git/repository/workspace_paths.h"
#include "git/runner.h"
#include "json/utf8.h"

namespace ombly::git {
namespace {

std::mutex table_mutex;
std::map<std::string, std::thread::id>& table() {
    static std::map<std::string, std::thread::id> locked;
    return locked;
}

}  // namespace

RepositoryWriteGuard::~RepositoryWriteGuard() {
    if (!directory_) return;
    std::lock_guard lock(table_mutex);
    table().erase(*directory_);
}

CoreResult<RepositoryWriteGuard> lock_repository_for_write(const std::string& repository) {
    auto raw = run_git(GitRun{repository, {"rev-parse", "--path-format=absolute", "--git-common-dir"}, std::nullopt, true, {}, false});
    if (!raw) return fail(std::move(raw).error());
    if (raw->exit_code != 0) return RepositoryWriteGuard{};
    if (!json::is_valid_utf8(raw->stdout_bytes)) {
        return fail(CoreError::make(CoreErrorCode::InvalidRequest, "Unsupported Git metadata path encoding"));
    }
    auto canonical = canonicalize_workspace_path(trim(raw->stdout_bytes));
    if (!canonical) return fail(core_error_from_io(canonical.error().os_code != 0 ? canonical.error().os_code : EINVAL));
    std::lock_guard lock(table_mutex);
    auto [entry, inserted] = table().emplace(*canonical, std::this_thread::get_id());
    if (inserted) return RepositoryWriteGuard(std::move(*canonical));
    if (entry->second == std::this_thread::get_id()) return RepositoryWriteGuard{};
    return fail(CoreError::make(CoreErrorCode::InvalidRequest, "Another Git write operation is running in this repository"));
}

}  // namespace ombly::git
