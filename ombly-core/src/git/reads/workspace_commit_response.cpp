#include "git/reads/workspace_commit_response.h"

#include <tuple>

#include "codec/codec.h"

template <>
struct ombly::codec::Record<ombly::git::reads::workspace_commit::WorkspaceCommitResponse> {
    using T = ombly::git::reads::workspace_commit::WorkspaceCommitResponse;
    static constexpr std::string_view name = "WorkspaceCommitResponse";
    static constexpr auto fields = std::tuple{
        required("session", &T::session),
        required("reviewChanged", &T::review_changed),
        required("requiresConfirmation", &T::requires_confirmation),
        defaulted("pushTargetQuestions", &T::push_target_questions).omit_when_empty(),
    };
};

namespace ombly::git::reads {

json::Value encode_workspace_commit_response(git::reads::workspace_commit::WorkspaceCommitResponse response) {
    return codec::encode(response);
}

json::Value encode_workspace_commit_response_value(git::reads::workspace_commit::Session session) {
    return codec::encode(session);
}

}  // namespace ombly::git::reads
