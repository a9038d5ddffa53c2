// Repository setup with real Git: state, initialisation and identity saves. The user's global
// configuration is a temporary file for these tests.
#include <cstdlib>

#include <gtest/gtest.h>

#include "core_fixture.h"
#include "git/setup.h"
#include "git_test_support.h"
#include "runtime/core_entry.h"

namespace ombly::git {
namespace {

using namespace git_test;

class Setup : public ::testing::Test {
protected:
    testing_support::TestCore test;
    void SetUp() override {
        global_ = home_.str() + "/gitconfig";
        if (const char* old = std::getenv("GIT_CONFIG_GLOBAL")) old_global_ = old;
        ::setenv("GIT_CONFIG_GLOBAL", global_.c_str(), 1);
    }
    void TearDown() override {
        old_global_ ? ::setenv("GIT_CONFIG_GLOBAL", old_global_->c_str(), 1) : ::unsetenv("GIT_CONFIG_GLOBAL");
    }
    std::string request(const std::string& command, const std::string& payload) {
        return test.core.handle(R"({"id":"s","command":")" + command + R"(","payload":)" + payload + "}");
    }
    TempDir home_;
    TempDir folder_;
    std::string global_;
    std::optional<std::string> old_global_;
};

TEST_F(Setup, StateOutsideAndInsideARepository) {
    run_real_git(folder_.str(), {"config", "--global", "user.name", "Global Name"});
    run_real_git(folder_.str(), {"config", "--global", "init.defaultBranch", "trunk"});
    const std::string root = folder_.str();
    EXPECT_EQ(request("git.repositorySetup", R"({"root":")" + root + R"("})"),
              R"({"id":"s","ok":true,"data":{"isRepository":false,"hasCommits":false,"branch":null,"scope":"local",)"
              R"("configuredName":null,"configuredEmail":null,"effectiveName":"Global Name","effectiveEmail":null}})");
    EXPECT_EQ(request("git.initialize", R"({"root":")" + root + R"(","scope":"global"})"),
              R"({"id":"s","ok":true,"data":{"isRepository":true,"hasCommits":false,"branch":"trunk","scope":"global",)"
              R"("configuredName":"Global Name","configuredEmail":null,"effectiveName":"Global Name","effectiveEmail":null}})");
    EXPECT_EQ(request("git.initialize", R"({"root":")" + root + R"("})"),
              R"({"id":"s","ok":false,"error":{"code":"invalid_request","message":"This folder already belongs to a Git repository"}})");
}

TEST_F(Setup, DetachedHeadHasCommitsButNoBranch) {
    make_repository(folder_.str());
    run_real_git(folder_.str(), {"checkout", "-q", "--detach"});
    const auto state = repository_setup(test.context, git::wire::GitSetupRequest{folder_.str(), git::wire::GitSetupScope::Local});
    ASSERT_TRUE(state) << state.error().message;
    EXPECT_TRUE(state->has_commits);
    EXPECT_FALSE(state->branch);
}

TEST_F(Setup, IdentitySavesAndRemovals) {
    make_repository(folder_.str());
    git::wire::GitConfigureIdentityRequest save{folder_.str(), git::wire::GitSetupScope::Local, git::wire::GitIdentityKey::Name, "  Spaced Name  "};
    const auto saved = configure_identity(test.context, save);
    ASSERT_TRUE(saved) << saved.error().message;
    EXPECT_EQ(saved->configured_name, "  Spaced Name  ");
    save.value.reset();
    ASSERT_TRUE(configure_identity(test.context, save));
    EXPECT_TRUE(configure_identity(test.context, save));  // removing a value that is not set
    save.key = git::wire::GitIdentityKey::Email;
    EXPECT_TRUE(configure_identity(test.context, save));

    TempDir plain;
    git::wire::GitConfigureIdentityRequest local_outside{plain.str(), git::wire::GitSetupScope::Local, git::wire::GitIdentityKey::Name, "N"};
    EXPECT_EQ(configure_identity(test.context, local_outside).error().message,
              "Initialize a repository before saving repository-specific identity");
    local_outside.scope = git::wire::GitSetupScope::Global;
    const auto global = configure_identity(test.context, local_outside);
    ASSERT_TRUE(global);
    EXPECT_EQ(global->configured_name, "N");
}

TEST(IdentityValues, Rules) {
    const struct {
        std::string value;
        bool valid;
    } cases[] = {{std::string(1024, 'a'), true}, {std::string(1025, 'a'), false}, {"   ", false},
                 {"a\tb", false}, {"a<b", false}, {"a>b", false}, {"a\xC2\x85" "b", false}, {"  lead", true},
                 {"Zo\xC3\xAB", true}};
    for (const auto& c : cases) EXPECT_EQ(is_valid_identity(c.value), c.valid) << c.value;
}

}  // namespace
}  // namespace ombly::git
