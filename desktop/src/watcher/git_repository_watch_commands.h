// The UI commands through which a window keeps an eye on the Git metadata of the repository
// around a project folder: watch_git_repository and unwatch_git_repository. Both answer null or
// one plain message string.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "git_watcher/git_metadata_watcher.h"
#include "shell/core_client.h"
#include "shell/ui_command_surface.h"

namespace ombly::desktop {

void add_git_repository_watch_commands(UiCommandSurface& surface);

// The blocking part of watch_git_repository: asks the core ("git.watchContext", under the
// watch id) where the repository of `repo_path` keeps its metadata and completes the begun
// registration with it. A folder outside any work tree releases the registration and succeeds;
// every failure releases it too.
Result<Ok, std::string> register_git_watch(const std::string& watch_id, const std::string& repo_path,
                                           const std::string& identity, project::GitMetadataWatcher& watcher,
                                           const CoreClient& core);

// The project folder and each folder above it up to the repository root, whose ".gitignore"
// files shape what the window shows; none when the folder cannot be resolved.
std::vector<std::string> project_rule_directories(const std::string& repo_path, const std::string& repository_root);

// At start-up: the one Git metadata watcher, publishing through the application, as managed state.
void install_git_metadata_watcher(ShellContext& shell);

// When a window is destroyed: its Git watches go in a background job that is not waited for.
void release_window_git_watches(ShellContext& shell, const std::string& label);

}  // namespace ombly::desktop
