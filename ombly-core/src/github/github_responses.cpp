#include "github/github_responses.h"

#include <array>
#include <tuple>

#include "codec/codec.h"

namespace ombly::codec {

template <>
struct Enum<github::GitHubHost> {
    static constexpr std::array<std::string_view, 2> tokens = {"api", "web"};
};

template <>
struct Record<github::GitHubRequestPlan> {
    using T = github::GitHubRequestPlan;
    static constexpr std::string_view name = "GitHubRequestPlan";
    static constexpr auto fields = std::tuple{
        required("host", &T::host),
        required("method", &T::method),
        required("path", &T::path),
        required("query", &T::query),
        optional("body", &T::body),
        required("requiresAuthentication", &T::requires_authentication),
    };
};

}  // namespace ombly::codec

namespace ombly {

json::Value encode_github_repository(github::GitHubRepository repository) { return codec::encode(repository); }

json::Value encode_github_request_plan(github::GitHubRequestPlan plan) { return codec::encode(plan); }

}  // namespace ombly
