// The folders that the completed registrations need watched, and how deep.
#pragma once

#include <map>
#include <string>
#include <unordered_map>

#include "paths/component_paths.h"
#include "git_watcher/git_watch_registrations.h"

namespace ombly::project {

// Folder → watched with its subfolders, in path order.
using GitWatchTargets = std::map<std::string, bool, PathOrder>;

// A folder that one registration wants whole and another wants flat is watched whole.
GitWatchTargets desired_git_watch_targets(const std::unordered_map<std::string, GitWatchRegistration>& registrations);

}  // namespace ombly::project
