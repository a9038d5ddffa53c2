// The snapshot of HEAD, branch and index that a commit plan is compared with before it runs,
// so that a commit can tell that the repository moved after it was planned.
#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "codec/codec.h"
#include "json/value.h"

namespace ombly::git::reads {

// A submodule entry of the index: its path and the commit it records.
struct GitCommitGitlink {
    std::string path;
    std::string revision;

    friend bool operator==(const GitCommitGitlink&, const GitCommitGitlink&) = default;
};

struct GitCommitState {
    // None when HEAD does not resolve (a repository without commits).
    std::optional<std::string> head;
    // None when HEAD names no branch.
    std::optional<std::string> branch;
    // The staged index entries as text.
    std::string index_entries;
    std::vector<GitCommitGitlink> gitlinks;
    std::vector<std::string> staged_paths;
    std::vector<std::string> conflicted_paths;

    friend bool operator==(const GitCommitState&, const GitCommitState&) = default;
};

json::Value encode_commit_state(GitCommitState state);

}  // namespace ombly::git::reads

template <>
struct ombly::codec::Record<ombly::git::reads::GitCommitGitlink> {
    using T = ombly::git::reads::GitCommitGitlink;
    static constexpr std::string_view name = "GitCommitGitlink";
    static constexpr auto fields = std::tuple{
        required("path", &T::path),
        required("revision", &T::revision),
    };
};

template <>
struct ombly::codec::Record<ombly::git::reads::GitCommitState> {
    using T = ombly::git::reads::GitCommitState;
    static constexpr std::string_view name = "GitCommitState";
    static constexpr auto fields = std::tuple{
        optional("head", &T::head).null_when_none(),
        optional("branch", &T::branch).null_when_none(),
        required("indexEntries", &T::index_entries),
        required("gitlinks", &T::gitlinks),
        required("stagedPaths", &T::staged_paths),
        required("conflictedPaths", &T::conflicted_paths),
    };
};
