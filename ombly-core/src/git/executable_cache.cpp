#include "git/executable_cache.h"

#include <cstdlib>

#include "git_host/git_executable.h"

namespace ombly::git {
namespace {

// Entries past this many (a caller cycling through many configured paths) start a fresh table.
constexpr std::size_t kMostEntries = 64;

std::string current_path_variable() {
    const char* path = std::getenv("PATH");
    return path ? std::string(path) : std::string();
}

}  // namespace

std::string ExecutableCache::program_for(const std::optional<std::string>& configured) {
    Key key{configured, configured ? std::string() : current_path_variable()};
    {
        std::lock_guard lock(mutex_);
        const auto found = resolved_.find(key);
        if (found != resolved_.end()) {
            // One check of the remembered file instead of the whole walk.
            if (git_host::find_git_executable(found->second)) return found->second;
            resolved_.erase(found);
        }
    }
    auto resolved = git_host::find_git_executable(configured);
    if (!resolved) return configured.value_or("git");
    std::lock_guard lock(mutex_);
    if (resolved_.size() >= kMostEntries) resolved_.clear();
    resolved_.insert_or_assign(std::move(key), *resolved);
    return std::move(*resolved);
}

}  // namespace ombly::git
