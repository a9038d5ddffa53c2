// Wire form of the folders that the application's Git metadata watcher observes: the core
// answers "git.watchContext" with it, and the application reads that answer back.
#pragma once

#include <string_view>
#include <tuple>

#include "codec/codec.h"
#include "git/reads/status_responses.h"

template <>
struct ombly::codec::Record<ombly::GitWatchContext> {
    using T = ombly::GitWatchContext;
    static constexpr std::string_view name = "GitWatchContext";
    static constexpr auto fields = std::tuple{
        required("repositoryRoot", &T::repository_root),
        required("gitDirectory", &T::git_directory),
        required("gitCommonDirectory", &T::git_common_directory),
        // The core never fills it; the application adds the folders of its project.
        defaulted("ruleDirectories", &T::rule_directories).omit_when_empty(),
    };
};
