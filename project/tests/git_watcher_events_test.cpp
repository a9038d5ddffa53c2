// Which reported paths make a Git metadata change, for which repository, and with what flags.
#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "git_watcher/git_metadata_events.h"
#include "paths/component_paths.h"
#include "platform/log/log_sink.h"

namespace ombly::project {
namespace {

using Registrations = std::unordered_map<std::string, GitWatchRegistration>;

Registrations registered(std::vector<git::wire::GitWatchContext> contexts) {
    Registrations out;
    for (std::size_t i = 0; i < contexts.size(); ++i) {
        const std::string id = "w" + std::to_string(i);
        out[std::string("main\0rt\0", 8) + id] = GitWatchRegistration{id, std::move(contexts[i])};
    }
    return out;
}

const git::wire::GitWatchContext kApp{"/work/app", "/work/app/.git", "/work/app/.git", {"/work/app/src"}};
const git::wire::GitWatchContext kLinked{"/work/wt", "/work/app/.git/worktrees/wt", "/work/app/.git", {}};

struct Case {
    const git::wire::GitWatchContext* context;
    std::vector<std::string> batch;
    bool event;
    bool link_changed = false;
    bool index_only = false;
};

TEST(GitMetadataEvents, ClassifiesEachKindOfMetadataPath) {
    const Case cases[] = {
        {&kApp, {"/work/app/.git/index"}, true, false, true},
        {&kApp, {"/work/app/.git/index.lock"}, true, false, true},
        {&kApp, {"/work/app/.git/index", "/work/app/.git/HEAD"}, true, false, false},
        {&kApp, {"/work/app/.git/objects/ab/cd", "/work/app/.git/lfs/x", "/work/app/.git/modules/m/HEAD"}, false},
        {&kApp, {"/work/app/.git/refs/heads/main"}, true},
        {&kApp, {"/work/app/.git/logs/HEAD"}, true},
        {&kApp, {"/work/app/.git/FETCH_HEAD"}, true},
        {&kApp, {"/work/app/.git"}, true, true, false},  // the link, before the Git directory
        {&kApp, {"/work/app/.git/index", "/work/app/.git"}, true, true, false},
        {&kApp, {"/work/app/.git/ombly-commit-1/index"}, false},
        {&kApp, {"/work/app/.git/ombly-commitment"}, true},  // the prefix needs its dash
        {&kApp, {"/work/app/.gitignore"}, true},
        {&kApp, {"/work/app/src/.gitignore"}, true},
        {&kApp, {"/work/app/lib/.gitignore"}, false},  // not a rule directory
        {&kApp, {"/work/app/README.md"}, false},
        {&kApp, {"/work/app/.git/worktrees/wt/HEAD"}, true},
        {&kApp, {"/work/app/.git/worktrees/wt"}, true},
        {&kApp, {"/work/app/.git/worktrees/wt/logs/HEAD"}, false},
        {&kApp, {"/work/app//.git/./index"}, true, false, true},  // compared by components
        {&kApp, {"/work/app/.git/Index"}, true},  // names compare with their case
        {&kLinked, {"/work/app/.git/worktrees/wt/HEAD"}, true},
        {&kLinked, {"/work/app/.git/worktrees/wt/index"}, true, false, true},
        {&kLinked, {"/work/app/.git/refs/heads/main"}, true},
        {&kLinked, {"/work/app/.git/packed-refs"}, true},
        {&kLinked, {"/work/app/.git/HEAD", "/work/app/.git/index", "/work/app/.git/logs/HEAD"}, false},
        {&kLinked, {"/work/app/.git/logs/refs/heads/main"}, true},
        {&kLinked, {"/work/app/.git/info/exclude"}, true},
        {&kLinked, {"/work/app/.git/config"}, true},
        {&kLinked, {"/work/app/.git"}, false},  // the common directory itself
        {&kLinked, {"/work/wt/.git"}, true, true, false},
    };
    for (const Case& c : cases) {
        std::string label = c.context->repository_root;
        for (const std::string& path : c.batch) label += " " + path;
        const auto change = classify_git_metadata_paths(registered({*c.context}), c.batch);
        ASSERT_EQ(change.has_value(), c.event) << label;
        if (!change) continue;
        EXPECT_EQ(change->repository_roots, std::vector<std::string>{c.context->repository_root}) << label;
        EXPECT_EQ(change->metadata_link_changed, c.link_changed) << label;
        EXPECT_EQ(change->index_only, c.index_only) << label;
    }
}

TEST(GitMetadataEvents, ListsEveryConcernedRootOnceInPathOrder) {
    const git::wire::GitWatchContext other{"/work/a-lib", "/work/a-lib/.git", "/work/a-lib/.git", {}};
    const auto both = classify_git_metadata_paths(registered({kApp, other, kApp}),
                                                  {"/work/app/.git/HEAD", "/work/a-lib/.git/index"});
    ASSERT_TRUE(both);
    EXPECT_EQ(both->repository_roots, (std::vector<std::string>{"/work/a-lib", "/work/app"}));
    EXPECT_FALSE(both->index_only);

    // A linked worktree and its main repository share the common directory's references.
    const auto shared = classify_git_metadata_paths(registered({kLinked, kApp}), {"/work/app/.git/refs/heads/x"});
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->repository_roots, (std::vector<std::string>{"/work/app", "/work/wt"}));
}

TEST(GitMetadataEvents, RegistrationsWithoutContextAndEmptyBatchesMakeNoChange) {
    Registrations begun;
    begun[std::string("main\0rt\0w", 9)] = GitWatchRegistration{"w", std::nullopt};
    EXPECT_FALSE(classify_git_metadata_paths(begun, {"/work/app/.git/HEAD"}));
    EXPECT_FALSE(classify_git_metadata_paths(registered({kApp}), {}));
    EXPECT_FALSE(classify_git_metadata_paths({}, {"/work/app/.git/HEAD"}));
}

TEST(GitMetadataEvents, TheHandlerPublishesOutsideTheLockAndReportsFacilityErrorsAsRescans) {
    auto registrations = std::make_shared<GitWatchRegistrations>();
    registrations->by_key = registered({kApp});
    std::vector<GitMetadataChange> published;
    GitMetadataPublisher publisher = [&](const GitMetadataChange& change) {
        // The publisher may look at the registrations: the handler holds no lock by now.
        std::lock_guard lock(registrations->lock);
        published.push_back(change);
    };
    platform::watch::WatchEvent event;
    event.kind = platform::watch::WatchEventKind::Modify;
    event.paths = {"/work/app/README.md", "/work/app/.git/HEAD"};
    handle_git_metadata_events(registrations, publisher, std::vector{event});
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(published[0], (GitMetadataChange{{"/work/app"}, false, false}));

    std::vector<std::string> warnings;
    platform::log::set_sink([&](platform::log::Level level, std::string_view target, std::string_view message) {
        if (level == platform::log::Level::Warn && target == kGitWatcherLog) warnings.emplace_back(message);
    });
    platform::watch::WatchError error{platform::watch::WatchErrorKind::Io, 5, "Could not watch", "/work/app/.git/x"};
    handle_git_metadata_events(registrations, publisher, fail(std::vector{error}));
    platform::log::set_sink({});
    EXPECT_EQ(warnings,
              std::vector<std::string>{"Git metadata watch failed: I/O error: Could not watch: /work/app/.git/x"});
    // A folder that could not be watched may hide changes: every repository is reported.
    ASSERT_EQ(published.size(), 2u);
    EXPECT_EQ(published[1], (GitMetadataChange{{"/work/app"}, false, false}));
}

TEST(GitMetadataEvents, LostEventsReportEveryWatchedRepository) {
    auto registrations = std::make_shared<GitWatchRegistrations>();
    registrations->by_key = registered({kLinked, kApp, kApp});
    registrations->by_key[std::string("main\0rt\0begun", 13)] = GitWatchRegistration{"begun", std::nullopt};
    std::vector<GitMetadataChange> published;
    GitMetadataPublisher publisher = [&](const GitMetadataChange& change) { published.push_back(change); };
    platform::watch::WatchEvent overflow;
    overflow.kind = platform::watch::WatchEventKind::Other;
    overflow.needs_rescan = true;
    handle_git_metadata_events(registrations, publisher, std::vector{overflow});
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(published[0], (GitMetadataChange{{"/work/app", "/work/wt"}, false, false}));

    // A link change delivered beside the lost events is still told.
    platform::watch::WatchEvent link;
    link.kind = platform::watch::WatchEventKind::Remove;
    link.paths = {"/work/wt/.git"};
    handle_git_metadata_events(registrations, publisher, std::vector{link, overflow});
    ASSERT_EQ(published.size(), 2u);
    EXPECT_EQ(published[1], (GitMetadataChange{{"/work/app", "/work/wt"}, true, false}));

    registrations->by_key.clear();
    handle_git_metadata_events(registrations, publisher, std::vector{overflow});
    EXPECT_EQ(published.size(), 2u);  // nothing watched, nothing to report
}

TEST(GitWatchPaths, CompareComponentByComponent) {
    EXPECT_TRUE(same_path("/a//b/./c/", "/a/b/c"));
    EXPECT_FALSE(same_path("/a/b", "a/b"));
    EXPECT_TRUE(path_lies_inside("/a/b/c", "/a/b"));
    EXPECT_TRUE(path_lies_inside("/a/b", "/a/b/"));
    EXPECT_FALSE(path_lies_inside("/a/bc", "/a/b"));
    EXPECT_FALSE(path_lies_inside("/a", "/a/b"));
    // A folder comes before everything inside it, and names order by their bytes.
    EXPECT_TRUE(PathOrder{}("/a/b", "/a/b/c"));
    EXPECT_TRUE(PathOrder{}("/a/b/c", "/a/b-c"));
    EXPECT_TRUE(PathOrder{}("/a/B", "/a/a"));
    EXPECT_FALSE(PathOrder{}("/a/b/", "/a/b"));
}

}  // namespace
}  // namespace ombly::project
