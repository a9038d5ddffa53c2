// Changes on disk reach the windows that lease the documents: real files, real inotify.
#include <filesystem>

#include <gtest/gtest.h>

#include "document_watcher_support.h"

namespace ombly::project {
namespace {

using testing::Reports;
using testing::WatchedFolder;
namespace fs = std::filesystem;

TEST(DocumentWatcherChanges, AWriteReachesTheOwnerWithTheDocumentsId) {
    WatchedFolder watched;
    fs::create_directory(watched.path("real"));
    fs::create_directory_symlink(watched.path("real"), watched.path("linked"));
    ASSERT_TRUE(watched.watcher.set_watches("main", 3, {{"doc-1", watched.path("linked/a.txt")}}));

    watched.write("real/a.txt");
    ASSERT_TRUE(watched.reports.wait_for("main", "doc-1"));
    // The path is the one the folder's events name: the folder's real path and the name.
    EXPECT_EQ(watched.reports.all().front(), (DocumentFileChange{"main", "doc-1", watched.path("real/a.txt"), 3}));
}

TEST(DocumentWatcherChanges, TwoWindowsLeasingOneFileBothHearWithTheirOwnGeneration) {
    WatchedFolder watched;
    ASSERT_TRUE(watched.watcher.set_watches("main", 1, {{"m", watched.path("shared.txt")}}));
    ASSERT_TRUE(watched.watcher.set_watches("workspace-2", 8, {{"w", watched.path("shared.txt")}}));

    watched.write("shared.txt");
    ASSERT_TRUE(watched.reports.wait_until(
        [](const auto& all) { return Reports::has(all, "main", "m") && Reports::has(all, "workspace-2", "w"); }));
    for (const DocumentFileChange& report : watched.reports.all())
        EXPECT_EQ(report.generation, report.owner == "main" ? 1u : 8u) << report.owner;
}

TEST(DocumentWatcherChanges, ADocumentBesideAnotherWindowsDocumentIsReportedToItsOwnerOnly) {
    WatchedFolder watched;
    ASSERT_TRUE(watched.watcher.set_watches("main", 1, {{"a", watched.path("a.txt")}}));
    ASSERT_TRUE(watched.watcher.set_watches("workspace-2", 1, {{"b", watched.path("b.txt")}}));

    const auto reports = watched.reports_of_write("b.txt");
    ASSERT_FALSE(reports.empty());
    for (const DocumentFileChange& report : reports) EXPECT_EQ(report.owner + ":" + report.id, "workspace-2:b");
}

TEST(DocumentWatcherChanges, AnEditorStyleSaveByRenameIsReported) {
    WatchedFolder watched;
    watched.write("a.txt");
    ASSERT_TRUE(watched.watcher.set_watches("main", 1, {{"a", watched.path("a.txt")}}));

    watched.write(".a.txt.swp");
    fs::rename(watched.path(".a.txt.swp"), watched.path("a.txt"));
    ASSERT_TRUE(watched.reports.wait_for("main", "a"));
}

TEST(DocumentWatcherChanges, AFolderMovedAwayReportsTheDocumentsInIt) {
    WatchedFolder watched;
    fs::create_directory(watched.path("sub"));
    watched.write("sub/a.txt");
    ASSERT_TRUE(watched.watcher.set_watches("main", 1, {{"a", watched.path("sub/a.txt")}}));

    fs::rename(watched.path("sub"), watched.path("gone"));
    ASSERT_TRUE(watched.reports.wait_for("main", "a"));
}

TEST(DocumentWatcherChanges, LostEventsReportEveryDocumentOfEveryLease) {
    platform::watch::testing::ReaderHold hold;
    WatchedFolder busy({.refuse_watch = {}, .before_read = hold.hook()});
    testing::TempFolder quiet;
    ASSERT_TRUE(busy.watcher.set_watches("main", 1, {{"busy", busy.path("a.txt")}}));
    ASSERT_TRUE(busy.watcher.set_watches("workspace-2", 2, {{"quiet", quiet / "b.txt"}, {"again", quiet / "b.txt"}}));

    platform::watch::testing::flood_queue(busy.folder);
    hold.release();
    // Nothing was written to these documents; they are reported because changes were lost.
    ASSERT_TRUE(busy.reports.wait_until([](const auto& all) {
        return Reports::has(all, "main", "busy") && Reports::has(all, "workspace-2", "quiet") &&
               Reports::has(all, "workspace-2", "again");
    }));
}

}  // namespace
}  // namespace ombly::project
