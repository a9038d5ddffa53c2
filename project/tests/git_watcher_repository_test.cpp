// The Git metadata watcher on real repositories: what git does to them reaches the publisher
// as one change per batch, through the real watching facility.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "git_watcher/git_metadata_watcher.h"
#include "git_watcher_test_support.h"

namespace ombly::project {
namespace {

using testing::git;
using testing::TempFolder;
using testing::put_file;

std::string key(const std::string& label, const std::string& watch_id) {
    return label + std::string(1, '\0') + "runtime" + std::string(1, '\0') + watch_id;
}

std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

// The context as the core finds it, from the same Git queries.
git::wire::GitWatchContext context_of(const std::string& folder) {
    return git::wire::GitWatchContext{trimmed(git(folder, "rev-parse --show-toplevel")),
                           trimmed(git(folder, "rev-parse --absolute-git-dir")),
                           trimmed(git(folder, "rev-parse --path-format=absolute --git-common-dir")),
                           {}};
}

auto concerns(const std::string& root, bool index_only) {
    return [=](const GitMetadataChange& change) {
        return change.repository_roots == std::vector<std::string>{root} && change.index_only == index_only;
    };
}

class GitMetadataWatcherOnRepositories : public ::testing::Test {
protected:
    TempFolder folder;
    std::string app = folder / "app";
    testing::PublishedChanges published;
    GitMetadataWatcher watcher{published.publisher()};

    void SetUp() override { testing::make_repository(app); }

    void watch(const std::string& k, git::wire::GitWatchContext context) {
        ASSERT_TRUE(watcher.begin_watch(k, "w"));
        auto done = watcher.complete_watch(k, "w", std::move(context));
        ASSERT_TRUE(done) << done.error().text();
    }
};

TEST_F(GitMetadataWatcherOnRepositories, CommitsAndBranchChangesAreReportedOncePerRepository) {
    // Two registrations of one repository: its root is listed once.
    watch(key("main", "w"), context_of(app));
    watch(key("workspace-1", "w"), context_of(app));

    std::size_t before = published.count();
    put_file(app + "/README.md", "second\n");
    git(app, "commit -q -am second");
    EXPECT_TRUE(published.wait_for(before, concerns(app, false)));
    for (const GitMetadataChange& change : published.since(before)) {
        EXPECT_EQ(change.repository_roots, std::vector<std::string>{app});
        EXPECT_FALSE(change.metadata_link_changed);
    }

    before = published.count();
    git(app, "switch -q -c topic");
    EXPECT_TRUE(published.wait_for(before, concerns(app, false)));
}

TEST_F(GitMetadataWatcherOnRepositories, StagingIsIndexOnlyAndPathsOutsideTheMetadataDoNotCount) {
    watch(key("main", "w"), context_of(app));
    const std::size_t before = published.count();
    // Neither a work tree file nor an isolated commit's scratch entry counts ...
    put_file(app + "/README.md", "edited\n");
    std::filesystem::create_directories(app + "/.git/ombly-commit-7");
    put_file(app + "/.git/ombly-commit-7/index", "scratch");
    // ... so the staging after them is reported as a change of the index alone.
    git(app, "add README.md");
    ASSERT_TRUE(published.wait_for(before, concerns(app, true)));
    for (const GitMetadataChange& change : published.since(before)) EXPECT_TRUE(change.index_only);
}

TEST_F(GitMetadataWatcherOnRepositories, IgnoreRulesOfTheRepositoryAndOfRuleDirectoriesAreReported) {
    const std::string sub = app + "/sub";
    std::filesystem::create_directories(sub);
    git::wire::GitWatchContext context = context_of(app);
    context.rule_directories = {sub};
    watch(key("main", "w"), context);

    struct Case {
        const char* name;
        std::string path;
    };
    const Case cases[] = {
        {"exclude file", app + "/.git/info/exclude"},
        {"root ignore file", app + "/.gitignore"},
        {"rule directory ignore file", sub + "/.gitignore"},
    };
    for (const Case& c : cases) {
        const std::size_t before = published.count();
        put_file(c.path, "*.log\n");
        EXPECT_TRUE(published.wait_for(before, concerns(app, false))) << c.name;
    }
}

TEST_F(GitMetadataWatcherOnRepositories, ALinkedWorktreeHearsItsOwnMetadataAndTheSharedReferences) {
    const std::string linked = folder / "linked";
    git(app, "worktree add -q -b side '" + linked + "'");
    const git::wire::GitWatchContext context = context_of(linked);
    ASSERT_NE(context.git_directory, context.git_common_directory);
    watch(key("main", "w"), context);

    std::size_t before = published.count();
    git(linked, "add README.md");  // its own index
    put_file(linked + "/new.txt", "x");
    git(linked, "add new.txt");
    EXPECT_TRUE(published.wait_for(before, concerns(linked, true)));

    before = published.count();
    git(linked, "commit -q -m side");  // its own HEAD and a shared branch
    EXPECT_TRUE(published.wait_for(before, concerns(linked, false)));

    before = published.count();
    put_file(app + "/README.md", "main moves\n");
    git(app, "commit -q -am main-moves");  // a reference in the common directory
    EXPECT_TRUE(published.wait_for(before, concerns(linked, false)));
}

TEST_F(GitMetadataWatcherOnRepositories, ARepositoryMadeAgainInPlaceIsWatchedAgainWhenItsWindowAsksAgain) {
    const std::string other = folder / "other";
    testing::make_repository(other);
    watch(key("main", "w"), context_of(app));
    watch(key("main", "o"), context_of(other));

    std::filesystem::remove_all(app);
    testing::make_repository(app);  // cloned anew: the same paths, other folders
    // Marker: once the other repository's commit is heard, the removal was heard before it.
    std::size_t before = published.count();
    put_file(other + "/README.md", "marker\n");
    git(other, "commit -q -am marker");
    ASSERT_TRUE(published.wait_for(before, [&](const GitMetadataChange& change) {
        return std::find(change.repository_roots.begin(), change.repository_roots.end(), other) !=
               change.repository_roots.end();
    }));

    // The window asks again for the same folders, as it does when the metadata link changed.
    watch(key("main", "w"), context_of(app));
    before = published.count();
    put_file(app + "/README.md", "after the new clone\n");
    git(app, "commit -q -am again");
    EXPECT_TRUE(published.wait_for(before, concerns(app, false)));
}

TEST_F(GitMetadataWatcherOnRepositories, AReleasedWindowHearsNothingMoreAndIsRefused) {
    const std::string other = folder / "other";
    testing::make_repository(other);
    watch(key("workspace-3", "w"), context_of(app));
    watch(key("main", "w"), context_of(other));

    ASSERT_TRUE(watcher.release_window("workspace-3"));
    EXPECT_EQ(watcher.begin_watch(key("workspace-3", "late"), "late").error().text(), "Watch window closed");

    const std::size_t before = published.count();
    put_file(app + "/README.md", "unheard\n");
    git(app, "commit -q -am unheard");
    // The other repository's commit comes later and is heard; the first one never is.
    put_file(other + "/README.md", "heard\n");
    git(other, "commit -q -am heard");
    ASSERT_TRUE(published.wait_for(before, concerns(other, false)));
    for (const GitMetadataChange& change : published.since(before))
        EXPECT_EQ(change.repository_roots, std::vector<std::string>{other});
}

}  // namespace
}  // namespace ombly::project
