#include "git_watcher/git_watch_targets.h"

namespace ombly::project {

GitWatchTargets desired_git_watch_targets(const std::unordered_map<std::string, GitWatchRegistration>& registrations) {
    GitWatchTargets targets;
    for (const auto& [key, registration] : registrations) {
        if (!registration.context) continue;
        const git::wire::GitWatchContext& context = *registration.context;
        targets.emplace(context.repository_root, false);
        for (const std::string& folder : context.rule_directories) targets.emplace(folder, false);
        targets[context.git_directory] = true;
        targets[context.git_common_directory] = true;
    }
    return targets;
}

}  // namespace ombly::project
