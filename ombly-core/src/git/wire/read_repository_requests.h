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

namespace ombly {

// One record type per command, so that each failure names its own type.
template <int Tag>
struct GitRootRequest {
    std::string root;
};

using GitRepositoryRootRequest = GitRootRequest<0>;
using GitOperationStateRequest = GitRootRequest<1>;
using GitConflictMarkerRequest = GitRootRequest<2>;
using GitWatchContextRequest = GitRootRequest<3>;
using GitStashesRequest = GitRootRequest<4>;
using GitWorktreesRequest = GitRootRequest<5>;
using GitPullRequestContextRequest = GitRootRequest<6>;
using GitReferencesRequest = GitRootRequest<7>;

struct GitStatusRequest {
    std::string root;
    bool include_index_only_changes = false;
    std::vector<std::string> repository_roots;
    bool summarize_untracked_directories = false;
};

// `GitCommitRequest` and `GitCommitFilesRequest`.
template <int Tag>
struct GitRevisionRequest {
    std::string root;
    std::string commit;
};
using GitCommitRequest = GitRevisionRequest<0>;
using GitCommitFilesRequest = GitRevisionRequest<1>;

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

namespace read_request_names {
inline constexpr std::string_view kRootNames[] = {
    "GitRepositoryRootRequest", "GitOperationStateRequest", "GitConflictMarkerRequest", "GitWatchContextRequest",
    "GitStashesRequest",        "GitWorktreesRequest",      "GitPullRequestContextRequest", "GitReferencesRequest",
};
inline constexpr std::string_view kRevisionNames[] = {"GitCommitRequest", "GitCommitFilesRequest"};
}  // namespace read_request_names

}  // namespace ombly

template <int Tag>
struct ombly::codec::Record<ombly::GitRootRequest<Tag>> {
    using T = ombly::GitRootRequest<Tag>;
    static constexpr std::string_view name = ombly::read_request_names::kRootNames[Tag];
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{required("root", &T::root)};
};

template <int Tag>
struct ombly::codec::Record<ombly::GitRevisionRequest<Tag>> {
    using T = ombly::GitRevisionRequest<Tag>;
    static constexpr std::string_view name = ombly::read_request_names::kRevisionNames[Tag];
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{required("root", &T::root), required("commit", &T::commit)};
};

template <>
struct ombly::codec::Record<ombly::GitStatusRequest> {
    using T = ombly::GitStatusRequest;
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
struct ombly::codec::Record<ombly::GitBlameRequest> {
    using T = ombly::GitBlameRequest;
    static constexpr std::string_view name = "GitBlameRequest";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{required("root", &T::root), required("path", &T::path)};
};

template <>
struct ombly::codec::Record<ombly::GitApplyRequest> {
    using T = ombly::GitApplyRequest;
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
struct ombly::codec::Record<ombly::GitCommandRequest> {
    using T = ombly::GitCommandRequest;
    static constexpr std::string_view name = "GitCommandRequest";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{
        required("root", &T::root),
        defaulted("arguments", &T::arguments),
        defaulted("input", &T::input),
    };
};

template <>
struct ombly::codec::Record<ombly::GitLineHistoryRequest> {
    using T = ombly::GitLineHistoryRequest;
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
struct ombly::codec::Record<ombly::WorkspaceRepositoriesRequest> {
    using T = ombly::WorkspaceRepositoriesRequest;
    static constexpr std::string_view name = "WorkspaceRepositoriesRequest";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{
        required("root", &T::root),
        defaulted("maxDirectories", &T::max_directories),
        defaulted("maxDepth", &T::max_depth),
    };
};
