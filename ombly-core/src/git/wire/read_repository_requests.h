// Payloads of the Git commands that read one repository or a workspace: each names its folder
// in `root`; unknown keys are ignored and the array form follows the field order.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "codec/codec.h"
#include "git/wire/read_size.h"

namespace ombly::git::wire {

// One record type per command, so that each failure names its own type.
struct GitRepositoryRootRequest {
    std::string root;
};
struct GitOperationStateRequest {
    std::string root;
};
struct GitConflictMarkerRequest {
    std::string root;
};
struct GitWatchContextRequest {
    std::string root;
};
struct GitStashesRequest {
    std::string root;
};
struct GitWorktreesRequest {
    std::string root;
};
struct GitPullRequestContextRequest {
    std::string root;
};
struct GitReferencesRequest {
    std::string root;
};

struct GitStatusRequest {
    std::string root;
    bool include_index_only_changes = false;
    std::vector<std::string> repository_roots;
    bool summarize_untracked_directories = false;
};

struct GitCommitRequest {
    std::string root;
    std::string commit;
};

struct GitCommitFilesRequest {
    std::string root;
    std::string commit;
};

struct GitBlameRequest {
    std::string root;
    std::string path;
};

struct GitApplyRequest {
    std::string root;
    std::string patch;
    std::string mode;
    bool unidiff_zero = false;
};

struct GitCommandRequest {
    std::string root;
    std::vector<std::string> arguments;
    std::optional<std::string> input;
};

struct GitLineHistoryRequest {
    std::string root;
    std::string path;
    std::string content;
    ReadSize start_line;
    ReadSize end_line;
    std::optional<ReadSize> limit;
};

struct WorkspaceRepositoriesRequest {
    std::string root;
    ReadSize max_directories = kUnboundedReadSize;
    ReadSize max_depth = kUnboundedReadSize;
};

}  // namespace ombly::git::wire

template <>
struct ombly::codec::Record<ombly::git::wire::GitRepositoryRootRequest> {
    using T = ombly::git::wire::GitRepositoryRootRequest;
    static constexpr std::string_view name = "GitRepositoryRootRequest";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{required("root", &T::root)};
};

template <>
struct ombly::codec::Record<ombly::git::wire::GitOperationStateRequest> {
    using T = ombly::git::wire::GitOperationStateRequest;
    static constexpr std::string_view name = "GitOperationStateRequest";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{required("root", &T::root)};
};

template <>
struct ombly::codec::Record<ombly::git::wire::GitConflictMarkerRequest> {
    using T = ombly::git::wire::GitConflictMarkerRequest;
    static constexpr std::string_view name = "GitConflictMarkerRequest";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{required("root", &T::root)};
};

template <>
struct ombly::codec::Record<ombly::git::wire::GitWatchContextRequest> {
    using T = ombly::git::wire::GitWatchContextRequest;
    static constexpr std::string_view name = "GitWatchContextRequest";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{required("root", &T::root)};
};

template <>
struct ombly::codec::Record<ombly::git::wire::GitStashesRequest> {
    using T = ombly::git::wire::GitStashesRequest;
    static constexpr std::string_view name = "GitStashesRequest";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{required("root", &T::root)};
};

template <>
struct ombly::codec::Record<ombly::git::wire::GitWorktreesRequest> {
    using T = ombly::git::wire::GitWorktreesRequest;
    static constexpr std::string_view name = "GitWorktreesRequest";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{required("root", &T::root)};
};

template <>
struct ombly::codec::Record<ombly::git::wire::GitPullRequestContextRequest> {
    using T = ombly::git::wire::GitPullRequestContextRequest;
    static constexpr std::string_view name = "GitPullRequestContextRequest";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{required("root", &T::root)};
};

template <>
struct ombly::codec::Record<ombly::git::wire::GitReferencesRequest> {
    using T = ombly::git::wire::GitReferencesRequest;
    static constexpr std::string_view name = "GitReferencesRequest";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{required("root", &T::root)};
};

template <>
struct ombly::codec::Record<ombly::git::wire::GitCommitRequest> {
    using T = ombly::git::wire::GitCommitRequest;
    static constexpr std::string_view name = "GitCommitRequest";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{required("root", &T::root), required("commit", &T::commit)};
};

template <>
struct ombly::codec::Record<ombly::git::wire::GitCommitFilesRequest> {
    using T = ombly::git::wire::GitCommitFilesRequest;
    static constexpr std::string_view name = "GitCommitFilesRequest";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{required("root", &T::root), required("commit", &T::commit)};
};

template <>
struct ombly::codec::Record<ombly::git::wire::GitStatusRequest> {
    using T = ombly::git::wire::GitStatusRequest;
    static constexpr std::string_view name = "GitStatusRequest";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{
        required("root", &T::root),
        defaulted("includeIndexOnlyChanges", &T::include_index_only_changes),
        defaulted("repositoryRoots", &T::repository_roots),
        defaulted("summarizeUntrackedDirectories", &T::summarize_untracked_directories),
    };
};

template <>
struct ombly::codec::Record<ombly::git::wire::GitBlameRequest> {
    using T = ombly::git::wire::GitBlameRequest;
    static constexpr std::string_view name = "GitBlameRequest";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{required("root", &T::root), required("path", &T::path)};
};

template <>
struct ombly::codec::Record<ombly::git::wire::GitApplyRequest> {
    using T = ombly::git::wire::GitApplyRequest;
    static constexpr std::string_view name = "GitApplyRequest";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{
        required("root", &T::root),
        required("patch", &T::patch),
        required("mode", &T::mode),
        defaulted("unidiffZero", &T::unidiff_zero),
    };
};

template <>
struct ombly::codec::Record<ombly::git::wire::GitCommandRequest> {
    using T = ombly::git::wire::GitCommandRequest;
    static constexpr std::string_view name = "GitCommandRequest";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{
        required("root", &T::root),
        defaulted("arguments", &T::arguments),
        defaulted("input", &T::input),
    };
};

template <>
struct ombly::codec::Record<ombly::git::wire::GitLineHistoryRequest> {
    using T = ombly::git::wire::GitLineHistoryRequest;
    static constexpr std::string_view name = "GitLineHistoryRequest";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{
        required("root", &T::root),
        required("path", &T::path),
        required("content", &T::content),
        required("startLine", &T::start_line),
        required("endLine", &T::end_line),
        defaulted("limit", &T::limit),
    };
};

template <>
struct ombly::codec::Record<ombly::git::wire::WorkspaceRepositoriesRequest> {
    using T = ombly::git::wire::WorkspaceRepositoriesRequest;
    static constexpr std::string_view name = "WorkspaceRepositoriesRequest";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{
        required("root", &T::root),
        defaulted("maxDirectories", &T::max_directories),
        defaulted("maxDepth", &T::max_depth),
    };
};
