// What set_watches accepts, ignores and refuses, seen through the reports of real writes.
// A check that something is not reported writes a later marker document and waits for it:
// the unwanted report would have come before the marker's.
#include <cerrno>
#include <filesystem>
#include <stdexcept>

#include <gtest/gtest.h>

#include "document_watcher_support.h"

namespace ombly::project {
namespace {

using testing::WatchedFolder;

TEST(DocumentWatcherRequests, ALowerGenerationIsIgnoredAndAnEqualOneApplied) {
    WatchedFolder watched;
    ASSERT_TRUE(watched.watcher.set_watches("main", 7, {{"seven", watched.path("a.txt")}}));
    ASSERT_TRUE(watched.watcher.set_watches("main", 5, {{"five", watched.path("b.txt")}}));
    EXPECT_TRUE(watched.reports_of_write("b.txt").empty());

    watched.write("a.txt");
    ASSERT_TRUE(watched.reports.wait_for("main", "seven"));
    EXPECT_EQ(watched.reports.all().back().generation, 7u);

    ASSERT_TRUE(watched.watcher.set_watches("main", 7, {{"seven-again", watched.path("b.txt")}}));
    watched.write("b.txt");
    ASSERT_TRUE(watched.reports.wait_for("main", "seven-again"));
}

TEST(DocumentWatcherRequests, AReleasedWindowIsNeverReportedAgain) {
    WatchedFolder watched;
    ASSERT_TRUE(watched.watcher.set_watches("main", 1, {{"a", watched.path("a.txt")}}));
    ASSERT_TRUE(watched.watcher.set_watches("main", kReleasedGeneration, {}));
    // A request still on its way when the window went succeeds and changes nothing.
    ASSERT_TRUE(watched.watcher.set_watches("main", kReleasedGeneration - 1, {{"late", watched.path("a.txt")}}));
    EXPECT_TRUE(watched.reports_of_write("a.txt").empty());

    ASSERT_TRUE(watched.watcher.set_watches("main", kReleasedGeneration, {{"max", watched.path("a.txt")}}));
    watched.write("a.txt");
    ASSERT_TRUE(watched.reports.wait_for("main", "max"));
    EXPECT_EQ(watched.reports.all().back().generation, kReleasedGeneration);
}

TEST(DocumentWatcherRequests, AnEmptyListDropsTheWindowsDocuments) {
    WatchedFolder watched;
    ASSERT_TRUE(watched.watcher.set_watches("main", 1, {{"a", watched.path("a.txt")}}));
    ASSERT_TRUE(watched.watcher.set_watches("main", 2, {}));
    EXPECT_TRUE(watched.reports_of_write("a.txt").empty());
}

TEST(DocumentWatcherRequests, ARelativePathRefusesTheWholeRequest) {
    WatchedFolder watched;
    ASSERT_TRUE(watched.watcher.set_watches("main", 1, {{"a", watched.path("a.txt")}}));
    for (const char* relative : {"b.txt", "./b.txt", ""}) {
        auto refused = watched.watcher.set_watches("main", 2, {{"b", watched.path("b.txt")}, {"rel", relative}});
        ASSERT_FALSE(refused) << relative;
        EXPECT_EQ(refused.error(), "Document watch needs an absolute path");
    }
    // The earlier lease and its watch stay in force.
    EXPECT_TRUE(watched.reports_of_write("b.txt").empty());
    watched.write("a.txt");
    ASSERT_TRUE(watched.reports.wait_for("main", "a"));
    EXPECT_EQ(watched.reports.all().back().generation, 1u);
}

TEST(DocumentWatcherRequests, FoldersThatCannotBeWatchedAreNamedAndTheLeaseKept) {
    WatchedFolder watched;
    const std::string first = watched.path("missing-1");
    const std::string second = watched.path("missing-2");
    auto outcome = watched.watcher.set_watches(
        "main", 1, {{"x", second + "/x.txt"}, {"a", watched.path("a.txt")}, {"y", first + "/y.txt"}});
    ASSERT_FALSE(outcome);
    using platform::watch::watch_error_from_errno;
    EXPECT_EQ(outcome.error(), watch_error_from_errno(ENOENT, first).text() + "; " +
                                   watch_error_from_errno(ENOENT, second).text());

    watched.write("a.txt");
    ASSERT_TRUE(watched.reports.wait_for("main", "a"));
}

TEST(DocumentWatcherRequests, ARefusedWatchGivesTheSystemsError) {
    std::string refused;
    WatchedFolder watched({.refuse_watch = [&](const std::string& path) { return path == refused ? ENOSPC : 0; }});
    refused = watched.path("refused");
    std::filesystem::create_directory(refused);
    auto outcome = watched.watcher.set_watches("main", 1, {{"r", refused + "/r.txt"}, {"a", watched.path("a.txt")}});
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error(), platform::watch::watch_error_from_errno(ENOSPC, refused).text());
    watched.write("a.txt");
    ASSERT_TRUE(watched.reports.wait_for("main", "a"));
}

TEST(DocumentWatcherRequests, AFailureWhileRebuildingLeavesTheWatcherUnavailable) {
    std::string faulty;  // fails once, by an exception
    WatchedFolder watched({.refuse_watch = [&](const std::string& path) -> int {
        if (!faulty.empty() && path == faulty) {
            faulty.clear();
            throw std::runtime_error("the watch broke down");
        }
        return 0;
    }});
    faulty = watched.path("faulty");
    std::filesystem::create_directory(faulty);
    auto broken = watched.watcher.set_watches("main", 1, {{"f", faulty + "/f.txt"}});
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.error(), "Document watcher unavailable");
    // The watches may be half rebuilt: no later request trusts them.
    for (std::uint64_t generation : {std::uint64_t{2}, kReleasedGeneration}) {
        auto refused = watched.watcher.set_watches("workspace-2", generation, {{"a", watched.path("a.txt")}});
        ASSERT_FALSE(refused) << generation;
        EXPECT_EQ(refused.error(), "Document watcher unavailable");
    }
}

}  // namespace
}  // namespace ombly::project
