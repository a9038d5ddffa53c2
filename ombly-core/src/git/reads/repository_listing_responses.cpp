#include "git/reads/repository_listing_responses.h"

#include <tuple>

#include "codec/codec.h"

template <>
struct ombly::codec::Record<ombly::git::reads::GitChangedFile> {
    using T = ombly::git::reads::GitChangedFile;
    static constexpr std::string_view name = "GitChangedFile";
    static constexpr auto fields = std::tuple{
        required("status", &T::status),
        required("path", &T::path),
    };
};

template <>
struct ombly::codec::Record<ombly::git::reads::GitCommitFilesResponse> {
    using T = ombly::git::reads::GitCommitFilesResponse;
    static constexpr std::string_view name = "GitCommitFilesResponse";
    static constexpr auto fields = std::tuple{required("files", &T::files)};
};

template <>
struct ombly::codec::Record<ombly::git::reads::GitStashEntry> {
    using T = ombly::git::reads::GitStashEntry;
    static constexpr std::string_view name = "GitStashEntry";
    static constexpr auto fields = std::tuple{
        required("reference", &T::reference),
        required("oid", &T::oid),
        required("message", &T::message),
        optional("branch", &T::branch).null_when_none(),
        required("date", &T::date),
    };
};

template <>
struct ombly::codec::Record<ombly::git::reads::GitStashesResponse> {
    using T = ombly::git::reads::GitStashesResponse;
    static constexpr std::string_view name = "GitStashesResponse";
    static constexpr auto fields = std::tuple{required("stashes", &T::stashes)};
};

template <>
struct ombly::codec::Record<ombly::git::reads::GitWorktreeEntry> {
    using T = ombly::git::reads::GitWorktreeEntry;
    static constexpr std::string_view name = "GitWorktreeEntry";
    static constexpr auto fields = std::tuple{
        required("path", &T::path),
        required("head", &T::head),
        optional("branch", &T::branch).null_when_none(),
        required("isCurrent", &T::is_current),
        required("isPrimary", &T::is_primary),
        required("isBare", &T::is_bare),
        required("isDetached", &T::is_detached),
        required("isLocked", &T::is_locked),
        optional("lockReason", &T::lock_reason).null_when_none(),
        required("isPrunable", &T::is_prunable),
        optional("pruneReason", &T::prune_reason).null_when_none(),
    };
};

template <>
struct ombly::codec::Record<ombly::git::reads::GitWorktreesResponse> {
    using T = ombly::git::reads::GitWorktreesResponse;
    static constexpr std::string_view name = "GitWorktreesResponse";
    static constexpr auto fields = std::tuple{required("worktrees", &T::worktrees)};
};

namespace ombly::git::reads {

json::Value encode_git_commit_files_response(GitCommitFilesResponse response) { return codec::encode(response); }

json::Value encode_git_stashes_response(GitStashesResponse response) { return codec::encode(response); }

json::Value encode_git_worktrees(GitWorktreesResponse response) { return codec::encode(response); }

}  // namespace ombly::git::reads
