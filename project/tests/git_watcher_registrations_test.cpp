// Registrations of the Git metadata watcher and the folders it keeps watched for them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "git_watcher/git_metadata_watcher.h"
#include "git_watcher_test_support.h"

namespace ombly::project {
namespace {

using testing::TempFolder;
using Watched = std::vector<std::pair<std::string, bool>>;

std::string key(const std::string& label, const std::string& watch_id = "w") {
    return label + std::string(1, '\0') + "runtime" + std::string(1, '\0') + watch_id;
}

Watched watched(const GitMetadataWatcher& watcher) {
    const GitWatchTargets targets = watcher.watched_paths();
    return {targets.begin(), targets.end()};
}

// Plain folders shaped like a repository: no events are needed to see what is watched.
struct Layout {
    TempFolder folder;
    std::string app = folder / "app";
    std::string git = folder / "app/.git";
    std::string src = folder / "app/src";
    std::string other = folder / "other";
    Layout() {
        for (const std::string& path : {git, src, other + "/.git"}) std::filesystem::create_directories(path);
    }
    git::wire::GitWatchContext context() const { return testing::plain_context(app); }
};

class GitMetadataWatcherRegistrations : public ::testing::Test {
protected:
    Layout layout;
    testing::PublishedChanges published;
    GitMetadataWatcher watcher{published.publisher()};

    void complete(const std::string& k, const std::string& id, git::wire::GitWatchContext context) {
        ASSERT_TRUE(watcher.begin_watch(k, id));
        auto done = watcher.complete_watch(k, id, std::move(context));
        ASSERT_TRUE(done) << done.error().text();
    }
};

TEST_F(GitMetadataWatcherRegistrations, AReleasedWindowIsRefusedAndOthersAreNot) {
    complete(key("workspace-1"), "w", layout.context());
    ASSERT_TRUE(watcher.release_window("workspace-1"));
    EXPECT_TRUE(watched(watcher).empty());
    EXPECT_FALSE(watcher.watching());

    auto refused = watcher.begin_watch(key("workspace-1", "again"), "again");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().text(), "Watch window closed");
    EXPECT_TRUE(watcher.begin_watch(key("workspace-10"), "w"));  // a label is compared whole
    EXPECT_TRUE(watcher.release_window("workspace-1"));          // releasing again is harmless

    // A key without NUL is a window label of its own.
    ASSERT_TRUE(watcher.begin_watch("bare", "w"));
    ASSERT_TRUE(watcher.complete_watch("bare", "w", layout.context()));
    EXPECT_FALSE(watched(watcher).empty());
    ASSERT_TRUE(watcher.release_window("bare"));
    EXPECT_TRUE(watched(watcher).empty());
    EXPECT_EQ(watcher.begin_watch("bare", "w").error().text(), "Watch window closed");
}

TEST_F(GitMetadataWatcherRegistrations, OnlyTheLatestWatchIdCompletesAndTheEarlierContextStaysMeanwhile) {
    const std::string k = key("main");
    complete(k, "first", layout.context());
    const Watched first = watched(watcher);
    EXPECT_EQ(first, (Watched{{layout.app, false}, {layout.git, true}}));

    ASSERT_TRUE(watcher.begin_watch(k, "second"));
    EXPECT_EQ(watched(watcher), first);  // no gap while the new context is looked up
    ASSERT_TRUE(watcher.complete_watch(k, "first", testing::plain_context(layout.other)));
    EXPECT_EQ(watched(watcher), first);  // a late completion of the earlier call is dropped
    ASSERT_TRUE(watcher.complete_watch(k, "second", testing::plain_context(layout.other)));
    EXPECT_EQ(watched(watcher), (Watched{{layout.other, false}, {layout.other + "/.git", true}}));

    // Completing a key that was never begun changes nothing.
    ASSERT_TRUE(watcher.complete_watch(key("main", "x"), "x", layout.context()));
    EXPECT_EQ(watched(watcher), (Watched{{layout.other, false}, {layout.other + "/.git", true}}));
}

TEST_F(GitMetadataWatcherRegistrations, ReleasingAnotherWatchIdKeepsTheRegistrationButRetriesFailures) {
    const std::string k = key("main");
    complete(k, "w", layout.context());
    git::wire::GitWatchContext with_rules = layout.context();
    const std::string missing = layout.app + "/not-yet";
    with_rules.rule_directories = {missing};
    ASSERT_TRUE(watcher.begin_watch(key("main", "v"), "v"));
    auto failed = watcher.complete_watch(key("main", "v"), "v", with_rules);
    ASSERT_FALSE(failed);
    ASSERT_TRUE(failed.error().cause);
    EXPECT_EQ(failed.error().cause->kind, platform::watch::WatchErrorKind::PathNotFound);
    EXPECT_EQ(failed.error().text(), failed.error().cause->text());
    EXPECT_EQ(watched(watcher), (Watched{{layout.app, false}, {layout.git, true}}));

    std::filesystem::create_directories(missing);
    ASSERT_TRUE(watcher.release_watch(k, std::string("other-id")));
    EXPECT_EQ(watched(watcher), (Watched{{layout.app, false}, {layout.git, true}, {missing, false}}));
    ASSERT_TRUE(watcher.release_watch(key("main", "v"), std::nullopt));
    EXPECT_EQ(watched(watcher), (Watched{{layout.app, false}, {layout.git, true}}));
}

TEST_F(GitMetadataWatcherRegistrations, ASharedRepositoryStaysWatchedUntilItsLastRegistrationGoes) {
    complete(key("main"), "w", layout.context());
    complete(key("workspace-2"), "w", layout.context());
    const Watched both = watched(watcher);
    ASSERT_TRUE(watcher.release_watch(key("main"), std::string("w")));
    EXPECT_EQ(watched(watcher), both);
    EXPECT_TRUE(watcher.watching());
    ASSERT_TRUE(watcher.release_watch(key("workspace-2"), std::string("w")));
    EXPECT_TRUE(watched(watcher).empty());
    EXPECT_FALSE(watcher.watching());
}

TEST_F(GitMetadataWatcherRegistrations, EachFolderIsWatchedOnceAndWholeWhenAnyoneWantsItWhole) {
    struct Case {
        const char* name;
        std::vector<std::string> rule_directories;
        Watched expected;
    };
    const Case cases[] = {
        {"root listed as a rule directory", {layout.app}, {{layout.app, false}, {layout.git, true}}},
        {"rule directory equal to the Git directory", {layout.git}, {{layout.app, false}, {layout.git, true}}},
        {"rule directory below the root", {layout.src}, {{layout.app, false}, {layout.git, true}, {layout.src, false}}},
    };
    for (const Case& c : cases) {
        git::wire::GitWatchContext context = layout.context();
        context.rule_directories = c.rule_directories;
        complete(key("main", c.name), c.name, context);
        EXPECT_EQ(watched(watcher), c.expected) << c.name;
        ASSERT_TRUE(watcher.release_watch(key("main", c.name), std::nullopt));
    }
}

TEST_F(GitMetadataWatcherRegistrations, AFolderWantedWholeByANewContextIsWatchedAgainWhole) {
    // The first registration watches `other` flat, as a rule directory; the second makes it a
    // Git directory, which must see changes deep inside it.
    const std::string refs = layout.other + "/refs/heads";
    std::filesystem::create_directories(refs);
    git::wire::GitWatchContext flat = layout.context();
    flat.rule_directories = {layout.other};
    complete(key("main", "a"), "a", flat);
    EXPECT_EQ(watched(watcher), (Watched{{layout.app, false}, {layout.git, true}, {layout.other, false}}));

    const git::wire::GitWatchContext whole{layout.folder.path(), layout.other, layout.other, {}};
    const std::size_t before = published.count();
    complete(key("main", "b"), "b", whole);
    EXPECT_EQ(watched(watcher), (Watched{{layout.folder.path(), false}, {layout.app, false}, {layout.git, true},
                                         {layout.other, true}}));
    testing::put_file(refs + "/topic", "0000000000000000000000000000000000000000\n");
    EXPECT_TRUE(published.wait_for(before, [&](const GitMetadataChange& change) {
        return change.repository_roots == std::vector<std::string>{layout.folder.path()};
    }));

    ASSERT_TRUE(watcher.release_watch(key("main", "b"), std::nullopt));
    EXPECT_EQ(watched(watcher), (Watched{{layout.app, false}, {layout.git, true}, {layout.other, false}}));
}

}  // namespace
}  // namespace ombly::project
