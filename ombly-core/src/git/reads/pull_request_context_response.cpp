#include "git/reads/pull_request_context_response.h"

#include <tuple>

#include "codec/codec.h"

template <>
struct ombly::codec::Record<ombly::git::reads::PullRequestContext> {
    using T = ombly::git::reads::PullRequestContext;
    static constexpr std::string_view name = "PullRequestContext";
    static constexpr auto fields = std::tuple{
        optional("currentBranch", &T::current_branch).null_when_none(),
        optional("suggestedBaseBranch", &T::suggested_base_branch).null_when_none(),
        optional("suggestedPublishBranch", &T::suggested_publish_branch).null_when_none(),
        required("requiresPublish", &T::requires_publish),
        required("detached", &T::detached),
        required("hasUncommittedChanges", &T::has_uncommitted_changes),
    };
};

namespace ombly::git::reads {

json::Value encode_git_pull_request_context(PullRequestContext context) { return codec::encode(context); }

}  // namespace ombly::git::reads
