#include "git/reads/rewrite_preview_responses.h"

#include <tuple>

#include "codec/codec.h"

template <>
struct ombly::codec::Record<ombly::git::reads::GitRebasePreviewResponse> {
    using T = ombly::git::reads::GitRebasePreviewResponse;
    static constexpr std::string_view name = "GitRebasePreviewResponse";
    static constexpr auto fields = std::tuple{
        required("allowed", &T::allowed),
        required("blockers", &T::blockers),
        optional("branch", &T::branch).null_when_none(),
        optional("head", &T::head).null_when_none(),
        optional("base", &T::base).null_when_none(),
        required("commits", &T::commits),
        optional("expectedState", &T::expected_state).null_when_none(),
    };
};

template <>
struct ombly::codec::Record<ombly::git::reads::GitHistoryRewritePreviewResponse> {
    using T = ombly::git::reads::GitHistoryRewritePreviewResponse;
    static constexpr std::string_view name = "GitHistoryRewritePreviewResponse";
    static constexpr auto fields = std::tuple{
        required("operation", &T::operation),
        required("allowed", &T::allowed),
        required("blockers", &T::blockers),
        optional("branch", &T::branch).null_when_none(),
        optional("head", &T::head).null_when_none(),
        required("selectedCommits", &T::selected_commits),
        required("affectedCommits", &T::affected_commits),
        required("suggestedMessage", &T::suggested_message),
        optional("expectedState", &T::expected_state).null_when_none(),
    };
};

namespace ombly::git::reads {

void GitHistoryRewritePreviewResponse::add_blocker(std::string_view code, std::string_view message) {
    blockers.push_back(HistoryActionReason{std::string(code), std::string(message)});
}

json::Value encode_rebase_preview(GitRebasePreviewResponse response) { return codec::encode(response); }

json::Value encode_history_rewrite_preview(GitHistoryRewritePreviewResponse response) {
    return codec::encode(response);
}

}  // namespace ombly::git::reads
