#include "git/reads/repository_listing_responses.h"

#include <tuple>

#include "codec/codec.h"

template <>
struct ombly::codec::Record<ombly::GitChangedFile> {
    using T = ombly::GitChangedFile;
    static constexpr std::string_view name = "GitChangedFile";
    static constexpr auto fields = std::tuple{
        required("status", &T::status),
        required("path", &T::path),
    };
};

template <>
struct ombly::codec::Record<ombly::GitCommitFilesResponse> {
    using T = ombly::GitCommitFilesResponse;
    static constexpr std::string_view name = "GitCommitFilesResponse";
    static constexpr auto fields = std::tuple{required("files", &T::files)};
};

template <>
struct ombly::codec::Record<ombly::GitStashEntry> {
    using T = ombly::GitStashEntry;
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
struct ombly::codec::Record<ombly::GitStashesResponse> {
    using T = ombly::GitStashesResponse;
    static constexpr std::string_view name = "GitStashesResponse";
    static constexpr auto fields = std::tuple{required("stashes", &T::stashes)};
};

template <>
struct ombly::codec::Record<ombly::GitWorktreeEntry> {
    using T = ombly::GitWorktreeEntry;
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
struct ombly::codec::Record<ombly::GitWorktreesResponse> {
    using T = ombly::GitWorktreesResponse;
    static constexpr std::string_view name = "GitWorktreesResponse";
    static constexpr auto fields = std::tuple{required("worktrees", &T::worktrees)};
};

namespace ombly {

json::Value encode_git_commit_files_response(GitCommitFilesResponse response) { return codec::encode(response); }

json::Value encode_git_stashes_response(GitStashesResponse response) { return codec::encode(response); }

json::Value encode_git_worktrees(GitWorktreesResponse response) { return codec::encode(response); }

}  // namespace ombly
