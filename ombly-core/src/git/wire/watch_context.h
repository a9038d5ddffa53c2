// The folders that the application's Git metadata watcher observes for one repository: the
// core answers "git.watchContext" with them, and the application reads that answer back and
// keeps it with the watch.
#pragma once

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "codec/codec.h"

namespace ombly::git::wire {

struct GitWatchContext {
    std::string repository_root;  // watched without its subfolders
    std::string git_directory;    // watched with its subfolders
    // The Git directory that all worktrees of the repository share, absolute: the same as
    // git_directory outside linked worktrees.
    std::string git_common_directory;
    // Folders whose ".gitignore" matters as well, watched without subfolders; never part of
    // the core's answer.
    std::vector<std::string> rule_directories;

    friend bool operator==(const GitWatchContext&, const GitWatchContext&) = default;
};

}  // namespace ombly::git::wire

template <>
struct ombly::codec::Record<ombly::git::wire::GitWatchContext> {
    using T = ombly::git::wire::GitWatchContext;
    static constexpr std::string_view name = "GitWatchContext";
    static constexpr auto fields = std::tuple{
        required("repositoryRoot", &T::repository_root),
        required("gitDirectory", &T::git_directory),
        required("gitCommonDirectory", &T::git_common_directory),
        // The core never fills it; the application adds the folders of its project.
        defaulted("ruleDirectories", &T::rule_directories).omit_when_empty(),
    };
};
