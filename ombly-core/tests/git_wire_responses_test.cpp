// The JSON form of the preflight, plan, context and progress answers.
#include <gtest/gtest.h>

#include "git/wire/preflight_responses.h"
#include "git/wire/setup.h"
#include "json/reader.h"
#include "json/writer.h"

namespace ombly {
namespace {

template <typename T>
std::string encoded(const T& value) {
    return *json::write(codec::encode(value));
}

TEST(GitWireResponses, EncodeInTheirKeyOrder) {
    EXPECT_EQ(encoded(git::wire::GitPullPreflightResponse{}),
              R"({"upstream":null,"ahead":0,"behind":0,"diverged":false,"hasLocalChanges":false})");
    EXPECT_EQ(encoded(git::wire::GitCheckoutPreflightResponse{}), R"({"blockingPaths":[]})");
    EXPECT_EQ(encoded(git::wire::GitIntegrationPreflightResponse{{"a.txt"}, false}), R"({"blockingPaths":["a.txt"],"blocksEntirely":false})");
    EXPECT_EQ(encoded(git::wire::GitFetchPlanResponse{git::GitFetchOptions{}, {"fetch"}, std::nullopt}),
              R"({"options":{"remote":null,"prune":true,"submodules":"inherit","tags":"inherit"},"arguments":["fetch"]})");
    EXPECT_EQ(encoded(git::wire::GitPullRequestContextResponse{std::nullopt, std::nullopt, "codex/pr-1234abcd", true, true, false}),
              R"({"currentBranch":null,"suggestedBaseBranch":null,"suggestedPublishBranch":"codex/pr-1234abcd","requiresPublish":true,"detached":true,"hasUncommittedChanges":false})");
    EXPECT_EQ(encoded(git::wire::GitProgress{"receiving", 45, std::nullopt, std::nullopt}),
              R"({"stage":"receiving","percent":45,"completed":null,"total":null})");
    EXPECT_EQ(encoded(git::wire::GitSetupState{}),
              R"({"isRepository":false,"hasCommits":false,"branch":null,"scope":"local","configuredName":null,"configuredEmail":null,"effectiveName":null,"effectiveEmail":null})");
}

TEST(GitWireRequests, FetchPlanAndSetupPayloads) {
    auto plan = codec::decode<git::wire::GitFetchPlanRequest>(*json::parse(R"({"options":{"remote":"o","tags":"all"},"root":null})", {}));
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->options.remote, "o");
    EXPECT_FALSE(plan->root);
    EXPECT_FALSE(codec::decode<git::wire::GitFetchPlanRequest>(*json::parse(R"({"root":"/r"})", {})));
    auto identity = codec::decode<git::wire::GitConfigureIdentityRequest>(
        *json::parse(R"({"root":"/r","scope":"global","key":"email","value":null})", {}));
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->key, git::wire::GitIdentityKey::Email);
    EXPECT_FALSE(identity->value);
}

}  // namespace
}  // namespace ombly
