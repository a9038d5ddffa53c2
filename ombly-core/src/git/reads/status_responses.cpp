#include "git/reads/status_responses.h"

#include <tuple>

#include "codec/codec.h"
#include "git/wire/watch_context.h"

template <>
struct ombly::codec::Record<ombly::git::reads::GitStatusResponse> {
    using T = ombly::git::reads::GitStatusResponse;
    static constexpr std::string_view name = "GitStatusResponse";
    static constexpr auto fields = std::tuple{
        optional("repositoryRoot", &T::repository_root).null_when_none(),
        optional("branch", &T::branch).null_when_none(),
        required("ahead", &T::ahead),
        required("behind", &T::behind),
        required("changes", &T::changes),
    };
};

template <>
struct ombly::codec::Record<ombly::git::reads::GitUntrackedDirectoryResponse> {
    using T = ombly::git::reads::GitUntrackedDirectoryResponse;
    static constexpr std::string_view name = "GitUntrackedDirectoryResponse";
    static constexpr auto fields = std::tuple{
        required("changes", &T::changes),
    };
};

template <>
struct ombly::codec::Record<ombly::git::reads::WorkspaceRepository> {
    using T = ombly::git::reads::WorkspaceRepository;
    static constexpr std::string_view name = "WorkspaceRepository";
    static constexpr auto fields = std::tuple{
        required("path", &T::path),
    };
};

template <>
struct ombly::codec::Record<ombly::git::reads::WorkspaceRepositoriesResponse> {
    using T = ombly::git::reads::WorkspaceRepositoriesResponse;
    static constexpr std::string_view name = "WorkspaceRepositoriesResponse";
    static constexpr auto fields = std::tuple{
        required("repositories", &T::repositories),
    };
};

namespace ombly::git::reads {

json::Value encode_git_response(GitStatusResponse response) { return codec::encode(response); }

json::Value encode_git_untracked_directory(GitUntrackedDirectoryResponse response) {
    return codec::encode(response);
}

json::Value encode_git_watch_context(std::optional<git::wire::GitWatchContext> context) { return codec::encode(context); }

json::Value encode_workspace_repositories(WorkspaceRepositoriesResponse response) {
    return codec::encode(response);
}

}  // namespace ombly::git::reads
