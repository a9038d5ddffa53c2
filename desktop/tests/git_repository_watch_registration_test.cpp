// The blocking part of watch_git_repository: the request it sends, how it reads the core's
// reply, and that a failed registration never stays behind.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "../../project/tests/git_watcher_test_support.h"
#include "watcher/git_repository_watch_commands.h"

namespace ombly::desktop {
namespace {

using project::GitMetadataWatcher;
using project::testing::TempFolder;

using Watched = std::vector<std::pair<std::string, bool>>;

const std::string kIdentity("main\0runtime\0w1", 15);

CoreClient replying(std::string reply) {
    return CoreClient([reply = std::move(reply)](std::string_view) { return reply; });
}

// True when the identity is still registered under "w1": completing it then watches something.
bool still_registered(GitMetadataWatcher& watcher, const TempFolder& folder) {
    std::filesystem::create_directories(folder / "probe/.git");
    (void)watcher.complete_watch(kIdentity, "w1", project::testing::plain_context(folder / "probe"));
    return !watcher.watched_paths().empty();
}

TEST(GitRepositoryWatchRegistration, SendsTheContextRequestCompactWithItsKeysInOrder) {
    std::string sent;
    GitMetadataWatcher watcher([](const auto&) {});
    ASSERT_TRUE(watcher.begin_watch(kIdentity, "w1"));
    auto done = register_git_watch("w1", "/work/\"app\"", kIdentity, watcher, CoreClient([&](std::string_view request) {
        sent = request;
        return std::string(R"({"ok":true,"data":null})");
    }));
    EXPECT_TRUE(done);
    EXPECT_EQ(sent, R"({"id":"w1","command":"git.watchContext","payload":{"root":"/work/\"app\""},)"
                    R"("timeoutMilliseconds":30000})");
}

TEST(GitRepositoryWatchRegistration, FaultyRepliesRejectWithTheirTextAndReleaseTheRegistration) {
    struct Case {
        const char* reply;
        const char* error;
    };
    const Case cases[] = {
        {"not json", "expected ident at line 1 column 2"},
        {R"({"ok":false})", "null"},
        {R"({"ok":"true","error":{"code":"x"}})", R"({"code":"x"})"},
        {R"([true])", "null"},
        {R"({"ok":false,"error":{"code":"workspace_not_found","message":"Workspace does not exist","details":"d"}})",
         R"({"code":"workspace_not_found","message":"Workspace does not exist","details":"d"})"},
        {R"({"ok":true,"data":{"repositoryRoot":"/r","gitDirectory":"/r/.git"}})",
         "missing field `gitCommonDirectory`"},
        {R"({"ok":true,"data":{"repositoryRoot":"/r","gitDirectory":"/r/.git","gitCommonDirectory":7}})",
         "invalid type: integer `7`, expected a string"},
        {R"({"ok":true,"data":{"repositoryRoot":"/nowhere","gitDirectory":"/nowhere/.git",)"
         R"("gitCommonDirectory":"/nowhere/.git"}})",
         "Could not watch"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        GitMetadataWatcher watcher([](const auto&) {});
        ASSERT_TRUE(watcher.begin_watch(kIdentity, "w1"));
        auto done = register_git_watch("w1", folder.path(), kIdentity, watcher, replying(c.reply));
        ASSERT_FALSE(done) << c.reply;
        EXPECT_EQ(done.error().rfind(c.error, 0), 0u) << c.reply << ": " << done.error();
        EXPECT_TRUE(watcher.watched_paths().empty()) << c.reply;
        EXPECT_FALSE(still_registered(watcher, folder)) << c.reply;
    }
}

TEST(GitRepositoryWatchRegistration, AReplyWithoutRuleDirectoriesIsCompletedWithTheProjectFolders) {
    TempFolder folder;
    const std::string root = folder / "app";
    std::filesystem::create_directories(root + "/.git");
    std::filesystem::create_directories(root + "/lib/core");
    GitMetadataWatcher watcher([](const auto&) {});
    ASSERT_TRUE(watcher.begin_watch(kIdentity, "w1"));
    const std::string reply = R"({"ok":true,"data":{"repositoryRoot":")" + root + R"(","gitDirectory":")" + root +
                              R"(/.git","gitCommonDirectory":")" + root + R"(/.git","unknown":1}})";
    // Given with a detour, the project folder is resolved before it is compared with the root.
    auto done = register_git_watch("w1", root + "/lib/../lib/core", kIdentity, watcher, replying(reply));
    ASSERT_TRUE(done) << done.error();
    const auto targets = watcher.watched_paths();
    const Watched expected{{root, false}, {root + "/.git", true}, {root + "/lib", false}, {root + "/lib/core", false}};
    EXPECT_EQ(Watched(targets.begin(), targets.end()), expected);
}

TEST(GitRepositoryWatchRegistration, AReleaseThatOvertakesTheCoreIsNotUndoneByTheLateCompletion) {
    TempFolder folder;
    const std::string root = folder / "app";
    std::filesystem::create_directories(root + "/.git");
    GitMetadataWatcher watcher([](const auto&) {});
    ASSERT_TRUE(watcher.begin_watch(kIdentity, "w1"));
    auto done = register_git_watch("w1", root, kIdentity, watcher, CoreClient([&](std::string_view) {
        EXPECT_TRUE(watcher.release_watch(kIdentity, std::string("w1")));  // unwatch while Git runs
        return R"({"ok":true,"data":{"repositoryRoot":")" + root + R"(","gitDirectory":")" + root +
               R"(/.git","gitCommonDirectory":")" + root + R"(/.git"}})";
    }));
    EXPECT_TRUE(done);
    EXPECT_TRUE(watcher.watched_paths().empty());
}

TEST(GitRepositoryWatchRegistration, RuleDirectoriesStopAtTheRepositoryRoot) {
    TempFolder folder;
    std::filesystem::create_directories(folder / "app/a/b");
    EXPECT_EQ(project_rule_directories(folder / "app/a/b", folder / "app"),
              (std::vector<std::string>{folder / "app/a/b", folder / "app/a", folder / "app"}));
    EXPECT_TRUE(project_rule_directories(folder / "elsewhere", folder / "app").empty());  // unresolvable
    EXPECT_TRUE(project_rule_directories(folder.path(), folder / "app").empty());         // outside the root
}

}  // namespace
}  // namespace ombly::desktop
