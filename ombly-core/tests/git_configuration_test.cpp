// Configuration reads, effective fetch options, git.remoteUrl and the repository write lock,
// with real Git in temporary repositories.
#include <thread>

#include <gtest/gtest.h>

#include "core_fixture.h"
#include "git/configuration.h"
#include "git/repository_write_lock.h"
#include "git_test_support.h"
#include "runtime/core_entry.h"

namespace ombly::git {
namespace {

using namespace git_test;

class Repo : public ::testing::Test {
protected:
    void SetUp() override { make_repository(dir_.str()); }
    void set(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "config");
        run_real_git(dir_.str(), std::move(arguments));
    }
    TempDir dir_;
};

TEST(ConfigurationValues, NulSplitting) {
    EXPECT_EQ(split_null_terminated(std::string("a\0b\0", 4)), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(split_null_terminated(std::string("a\0\0", 3)), (std::vector<std::string>{"a", ""}));
    EXPECT_TRUE(split_null_terminated("").empty());
}

TEST_F(Repo, ConfiguredValuesOfOneScope) {
    testing_support::TestCore test;
    set({"--add", "ombly.test.key", "one"});
    set({"--add", "ombly.test.key", "two"});
    EXPECT_EQ(*configured_values(test.context, dir_.str(), "local", "ombly.test.key"),
              (std::vector<std::string>{"one", "two"}));
    EXPECT_TRUE(configured_values(test.context, dir_.str(), "local", "ombly.unset.key")->empty());
}

TEST_F(Repo, EffectiveFetchOptionsFromTheIdeKeys) {
    testing_support::TestCore test;
    set({"--add", "ombly.fetch.prune", "true"});
    set({"--add", "ombly.fetch.prune", "false"});
    set({"ombly.fetch.tags", "all"});
    const auto options = read_fetch_configuration(test.context, dir_.str(), std::nullopt);
    ASSERT_TRUE(options) << options.error().message;
    EXPECT_FALSE(options->prune);
    EXPECT_EQ(options->tags, git::TagFetchMode::All);
    EXPECT_EQ(options->submodules, git::SubmoduleFetchMode::Inherit);

    git::GitFetchOptions explicit_options;
    explicit_options.remote = "origin";
    EXPECT_EQ(*read_fetch_configuration(test.context, dir_.str(), explicit_options), explicit_options);
}

TEST_F(Repo, UnsupportedIdeValuesAreRefused) {
    testing_support::TestCore test;
    for (const auto& [key, value] : {std::pair{"ombly.fetch.prune", "yes"}, std::pair{"ombly.fetch.submodules", "on-demand"}}) {
        set({"--unset-all", "ombly.fetch.prune"});
        set({key, value});
        const auto options = read_fetch_configuration(test.context, dir_.str(), std::nullopt);
        ASSERT_FALSE(options) << key;
        EXPECT_EQ(options.error().message, "Unsupported Git configuration value; reload or clear the override");
        set({"--unset-all", key});
    }
}

TEST_F(Repo, RemoteUrlCommand) {
    testing_support::TestCore test;
    set({"remote.origin.url", "https://example.com/r.git"});
    const std::string root = dir_.str();
    const struct {
        std::string payload;
        std::string response;
    } cases[] = {
        {R"({"root":")" + root + R"(","remote":"origin"})", R"({"id":"u","ok":true,"data":{"url":"https://example.com/r.git"}})"},
        {R"([")" + root + R"(","origin"])", R"({"id":"u","ok":true,"data":{"url":"https://example.com/r.git"}})"},
        {R"({"root":")" + root + R"(","remote":"upstream"})", R"({"id":"u","ok":true,"data":{"url":null}})"},
        {R"({"root":")" + root + R"(","remote":"a\tb"})",
         R"({"id":"u","ok":false,"error":{"code":"invalid_request","message":"Invalid Git remote name"}})"},
        {R"({"root":"/nonexistent/x","remote":"origin"})",
         R"({"id":"u","ok":false,"error":{"code":"workspace_not_found","message":"Workspace does not exist"}})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(test.core.handle(R"({"id":"u","command":"git.remoteUrl","payload":)" + c.payload + "}"), c.response);
    }
    const std::string three = test.core.handle(R"({"id":"u","command":"git.remoteUrl","payload":["a","b","c"]})");
    EXPECT_NE(three.find(R"("message":"Invalid Git remote URL request")"), std::string::npos);
}

TEST_F(Repo, OneWriterPerRepositoryAcrossWorktrees) {
    testing_support::TestCore test;
    TempDir other;
    const std::string linked = other.str() + "/linked";
    run_real_git(dir_.str(), {"worktree", "add", "-q", linked});
    auto guard = git::lock_repository_for_write(test.context, dir_.str());
    ASSERT_TRUE(guard);
    EXPECT_TRUE(guard->held());
    {
        auto nested = git::lock_repository_for_write(test.context, dir_.str());
        ASSERT_TRUE(nested);
        EXPECT_FALSE(nested->held());
    }
    std::optional<CoreResult<git::RepositoryWriteGuard>> from_other;
    std::thread([&] { from_other.emplace(git::lock_repository_for_write(test.context, linked)); }).join();
    ASSERT_FALSE(*from_other);
    EXPECT_EQ(from_other->error().message, "Another Git write operation is running in this repository");

    auto outside = git::lock_repository_for_write(test.context, other.str());
    ASSERT_TRUE(outside);
    EXPECT_FALSE(outside->held());
    EXPECT_TRUE(outside->key().empty());

    { auto released = std::move(*guard); }
    std::thread([&] {
        auto again = git::lock_repository_for_write(test.context, linked);
        EXPECT_TRUE(again && again->held());
    }).join();
}

}  // namespace
}  // namespace ombly::git
