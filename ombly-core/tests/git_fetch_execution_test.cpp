// The detailed fetch and the fetch plan against real repositories with several remotes.
#include <gtest/gtest.h>

#include "core_fixture.h"
#include "git/fetch_execution.h"
#include "git_test_support.h"
#include "json/reader.h"
#include "runtime/core_entry.h"

namespace ombly::git {
namespace {

using namespace git_test;

class Remotes : public ::testing::Test {
protected:
    void SetUp() override {
        source_ = root_.str() + "/source";
        work_ = root_.str() + "/work";
        fs::create_directories(source_);
        fs::create_directories(work_);
        make_repository(source_);
        run_real_git(root_.str(), {"clone", "-q", "--bare", "source", "a.git"});
        run_real_git(root_.str(), {"clone", "-q", "--bare", "source", "b.git"});
        make_repository(work_);
        // Listed by Git as b before a.
        run_real_git(work_, {"remote", "add", "b", root_.str() + "/b.git"});
        run_real_git(work_, {"remote", "add", "a", root_.str() + "/a.git"});
    }
    TempDir root_;
    std::string source_;
    std::string work_;
};

TEST_F(Remotes, ThePlanListsOneCommandPerEnabledRemote) {
    testing_support::TestCore test;
    const std::string response = test.core.handle(
        R"({"id":"p","command":"git.fetchPlan","payload":{"options":{"prune":true},"root":")" + work_ + R"("}})");
    EXPECT_EQ(response,
              R"({"id":"p","ok":true,"data":{"options":{"remote":null,"prune":true,"submodules":"inherit","tags":"inherit"},)"
              R"("arguments":["--no-pager","-c","color.ui=false","-c","core.quotepath=false","fetch","--progress","--all","--prune"],)"
              R"("commands":[["--no-pager","-c","color.ui=false","-c","core.quotepath=false","fetch","--progress","--prune","--","a"],)"
              R"(["--no-pager","-c","color.ui=false","-c","core.quotepath=false","fetch","--progress","--prune","--","b"]]}})");
    const std::string without_root =
        test.core.handle(R"({"id":"p","command":"git.fetchPlan","payload":{"options":{"remote":"a"}}})");
    EXPECT_EQ(without_root.find("commands"), std::string::npos);
    EXPECT_NE(without_root.find(R"("--","a"])"), std::string::npos);
}

TEST_F(Remotes, SkipFetchAllExcludesARemoteUnlessItIsNamed) {
    testing_support::TestCore test;
    run_real_git(work_, {"config", "remote.a.skipFetchAll", "true"});
    EXPECT_EQ(*enabled_fetch_remotes(test.context, work_, git::GitFetchOptions{}), std::vector<std::string>{"b"});
    git::GitFetchOptions named;
    named.remote = "a";
    EXPECT_EQ(*enabled_fetch_remotes(test.context, work_, named), std::vector<std::string>{"a"});
    run_real_git(work_, {"config", "remote.b.skipFetchAll", "true"});
    const auto none = enabled_fetch_remotes(test.context, work_, git::GitFetchOptions{});
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().message, "No configured remote is enabled for Fetch");
    named.remote = "c";
    EXPECT_EQ(enabled_fetch_remotes(test.context, work_, named).error().message, "Fetch remote is not configured");
}

TEST_F(Remotes, TheDetailedFetchReportsEachRemote) {
    testing_support::TestCore test;
    for (int i = 0; i < 60; ++i) run_real_git(source_, {"tag", "t" + std::to_string(100 + i)});
    run_real_git(source_, {"push", "-q", root_.str() + "/a.git", "--tags"});
    EventLog log;
    BoundEvents bound(test.context, log);
    const auto output = run_fetch(test.context, work_, std::nullopt);
    ASSERT_TRUE(output) << output.error().message;
    EXPECT_FALSE(output->error);
    const auto results = log.of_type("remoteResult");
    ASSERT_EQ(results.size(), 2u);
    auto first = json::parse(results[0], {});
    EXPECT_EQ(first->find("remote")->as_string(), "a");
    EXPECT_EQ(first->find("updatedReferenceCount")->as_uint(), 61u);  // refs/remotes/a/main and 60 tags
    EXPECT_TRUE(first->find("referencesTruncated")->as_bool());
    EXPECT_EQ(first->find("updatedReferences")->as_array().size(), 50u);
    EXPECT_TRUE(first->find("succeeded")->as_bool());
    EXPECT_TRUE(first->find("invocationId")->is_integer());
    auto second = json::parse(results[1], {});
    EXPECT_EQ(second->find("remote")->as_string(), "b");
    EXPECT_FALSE(second->find("referencesTruncated")->as_bool());
}

TEST_F(Remotes, OneFailingRemoteDoesNotStopTheOthers) {
    testing_support::TestCore test;
    run_real_git(work_, {"remote", "set-url", "b", root_.str() + "/missing.git"});
    EventLog log;
    BoundEvents bound(test.context, log);
    const auto output = run_fetch(test.context, work_, std::nullopt);
    ASSERT_TRUE(output) << output.error().message;
    ASSERT_TRUE(output->error);
    EXPECT_EQ(output->error->message, "Some Fetch operations failed");
    EXPECT_EQ(output->error->details->rfind("b: ", 0), 0u);
    const auto results = log.of_type("remoteResult");
    ASSERT_EQ(results.size(), 2u);
    EXPECT_NE(results[1].find(R"("error":{"code":"process_failed","message":")"), std::string::npos);
    EXPECT_NE(results[1].find(R"("succeeded":false)"), std::string::npos);
}

}  // namespace
}  // namespace ombly::git
