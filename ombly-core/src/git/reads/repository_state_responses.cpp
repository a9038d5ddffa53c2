#include "git/reads/repository_state_responses.h"

#include <array>
#include <tuple>

#include "codec/codec.h"

template <>
struct ombly::codec::Enum<ombly::git::reads::GitOperationKind> {
    static constexpr std::array<std::string_view, 5> tokens = {"", "rebase", "merge", "cherryPick", "revert"};
};

template <>
struct ombly::codec::Enum<ombly::git::reads::GitIdentityScope> {
    static constexpr std::array<std::string_view, 2> tokens = {"local", "global"};
};

template <>
struct ombly::codec::Record<ombly::git::reads::GitOperationStateResponse> {
    using T = ombly::git::reads::GitOperationStateResponse;
    static constexpr std::string_view name = "GitOperationStateResponse";
    static constexpr auto fields = std::tuple{
        required("kind", &T::kind),
        optional("reference", &T::reference).null_when_none(),
        optional("step", &T::step).null_when_none(),
        optional("total", &T::total).null_when_none(),
        required("conflictedPaths", &T::conflicted_paths),
    };
};

template <>
struct ombly::codec::Record<ombly::git::reads::GitConflictMarkerResponse> {
    using T = ombly::git::reads::GitConflictMarkerResponse;
    static constexpr std::string_view name = "GitConflictMarkerResponse";
    static constexpr auto fields = std::tuple{
        required("paths", &T::paths),
    };
};

template <>
struct ombly::codec::Record<ombly::git::reads::GitSetupResponse> {
    using T = ombly::git::reads::GitSetupResponse;
    static constexpr std::string_view name = "GitSetupResponse";
    static constexpr auto fields = std::tuple{
        required("isRepository", &T::is_repository),
        required("hasCommits", &T::has_commits),
        optional("branch", &T::branch).null_when_none(),
        required("scope", &T::scope),
        optional("configuredName", &T::configured_name).null_when_none(),
        optional("configuredEmail", &T::configured_email).null_when_none(),
        optional("effectiveName", &T::effective_name).null_when_none(),
        optional("effectiveEmail", &T::effective_email).null_when_none(),
    };
};

namespace ombly::git::reads {

json::Value encode_git_operation_state_response(GitOperationStateResponse response) {
    return codec::encode(response);
}

json::Value encode_git_conflict_marker_response(GitConflictMarkerResponse response) {
    return codec::encode(response);
}

json::Value encode_git_setup(GitSetupResponse response) { return codec::encode(response); }

}  // namespace ombly::git::reads
