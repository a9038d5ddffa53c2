// Where one watched repository keeps what the workbench shows of it: the work tree, its Git
// directory and the common Git directory, and the folders whose ignore rules matter.
#pragma once

#include <string>
#include <vector>

namespace ombly::project {

struct GitWatchContext {
    std::string repository_root;       // watched without its subfolders
    std::string git_directory;         // watched with its subfolders
    std::string git_common_directory;  // the same as git_directory outside linked worktrees
    std::vector<std::string> rule_directories;  // watched without subfolders, for ".gitignore"

    friend bool operator==(const GitWatchContext&, const GitWatchContext&) = default;
};

}  // namespace ombly::project
