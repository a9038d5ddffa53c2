// The file watch service over real folders: registrations, windows, the "opened"
// announcement, reported changes and the watcher's failures.
#include <cerrno>
#include <filesystem>

#include <gtest/gtest.h>

#include "file_watch/file_watcher.h"
#include "file_watch_test_sink.h"
#include "test_files.h"

namespace ombly::project {
namespace {

using namespace std::chrono_literals;
using testing::RecordingSink;
using Kind = FileChangeKind;
namespace fs = std::filesystem;

std::string identity(const std::string& label, const std::string& watch) {
    return label + std::string(1, '\0') + "runtime" + std::string(1, '\0') + watch;
}

struct Service {
    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
    FileWatcher watcher;
    explicit Service(platform::watch::DirectoryWatcherOptions seams = {})
        : watcher(sink, {.debounce_time = 50ms, .tick = 10ms, .directory = std::move(seams)}) {}

    std::size_t opened_count(const std::string& path) {
        const auto changes = sink->changes();
        return std::count(changes.begin(), changes.end(), WatchedFileChange{path, Kind::Opened});
    }
};

struct Project {
    testing::TempFolder folder;
    std::string root = fs::canonical(folder.path()).string();
    std::string file(const std::string& name) const { return root + "/" + name; }
};

TEST(FileWatcher, SameIdentityAndPathAgainChangesNothingAnotherPathIsRefused) {
    Project project;
    fs::create_directories(project.file("other"));
    Service service;
    const auto id = identity("main", "tree");
    ASSERT_TRUE(service.watcher.register_watch(id, project.root, true).ok());
    ASSERT_TRUE(service.watcher.register_watch(id, project.root + "/./", true).ok());
    EXPECT_EQ(service.opened_count(project.root), 1u);

    const auto moved = service.watcher.register_watch(id, project.file("other"), true);
    ASSERT_FALSE(moved.ok());
    EXPECT_EQ(moved.error(), "Watch registration cannot change its path");
    testing::write_file(project.file("still-watched.txt"), "x");
    EXPECT_TRUE(service.sink->saw({project.file("still-watched.txt"), Kind::Opened}));
}

TEST(FileWatcher, ClosedWindowIsRefusedBeforeThePathIsLookedAt) {
    Project project;
    Service service;
    ASSERT_TRUE(service.watcher.register_watch(identity("main", "a"), project.root, false).ok());
    ASSERT_TRUE(service.watcher.close_window("main").ok());
    for (const auto& path : {project.root, project.file("absent")}) {
        const auto refused = service.watcher.register_watch(identity("main", "b"), path, false);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error(), "Watch window closed");
    }
    // A window without registrations closes too, and other windows go on.
    EXPECT_TRUE(service.watcher.close_window("never-used").ok());
    EXPECT_EQ(service.watcher.register_watch(identity("never-used", "a"), project.root, false).error(),
              "Watch window closed");
    EXPECT_TRUE(service.watcher.register_watch(identity("second", "a"), project.root, false).ok());
    // An identity without NUL is all label.
    EXPECT_EQ(service.watcher.register_watch("main", project.root, false).error(), "Watch window closed");
}

TEST(FileWatcher, PathWatchedOnceWhileAnyIdentityHoldsIt) {
    Project project;
    testing::TempFolder other_folder;
    const std::string other = fs::canonical(other_folder.path()).string();
    Service service;
    ASSERT_TRUE(service.watcher.register_watch(identity("one", "w"), project.root, false).ok());
    ASSERT_TRUE(service.watcher.register_watch(identity("two", "w"), project.root, true).ok());
    EXPECT_EQ(service.opened_count(project.root), 0u);  // the watch had started already

    ASSERT_TRUE(service.watcher.unregister(identity("one", "w")).ok());
    testing::write_file(project.file("kept.txt"), "x");
    ASSERT_TRUE(service.sink->saw({project.file("kept.txt"), Kind::Opened}));

    ASSERT_TRUE(service.watcher.unregister(identity("two", "w")).ok());
    ASSERT_TRUE(service.watcher.unregister(identity("two", "w")).ok());  // nothing left: still fine
    ASSERT_TRUE(service.watcher.register_watch(identity("three", "w"), other, true).ok());
    EXPECT_EQ(service.opened_count(other), 1u);
    testing::write_file(project.file("unwatched.txt"), "x");
    testing::write_file(other + "/sentinel.txt", "x");
    ASSERT_TRUE(service.sink->saw({other + "/sentinel.txt", Kind::Opened}));
    const auto changes = service.sink->changes();
    EXPECT_EQ(std::count(changes.begin(), changes.end(), WatchedFileChange{project.file("unwatched.txt"), Kind::Opened}),
              0);
}

TEST(FileWatcher, ReportsChangesInsideTheProjectButNotInSkippedFolders) {
    Project project;
    fs::create_directories(project.file("Node_Modules/pkg"));
    fs::create_directories(project.file("src"));
    testing::write_file(project.file("src/A.java"), "a");
    testing::write_file(project.file("src/Old.java"), "o");
    Service service;
    ASSERT_TRUE(service.watcher.register_watch(identity("main", "tree"), project.root, false).ok());

    testing::write_file(project.file("Node_Modules/pkg/index.js"), "x");
    testing::write_file(project.file("src/A.java"), "changed");
    fs::rename(project.file("src/Old.java"), project.file("src/New.java"));
    fs::remove(project.file("src/A.java"));
    testing::write_file(project.file("Node_Modules/.gitignore"), "*");
    EXPECT_TRUE(service.sink->saw({project.file("src/Old.java"), Kind::Deleted}));
    EXPECT_TRUE(service.sink->saw({project.file("src/New.java"), Kind::Opened}));
    EXPECT_TRUE(service.sink->saw({project.file("src/A.java"), Kind::Deleted}));
    EXPECT_TRUE(service.sink->saw({project.file("Node_Modules/.gitignore"), Kind::Opened}));
    for (const auto& change : service.sink->changes()) {
        EXPECT_EQ(change.path.find("/pkg"), std::string::npos) << change.path;
    }
}

TEST(FileWatcher, FileWatchedAloneReportsItsChangesAndNoRescan) {
    // A ".gitignore" watched by itself is reported like any other watched file.
    for (const char* name : {"alone.txt", ".gitignore"}) {
        SCOPED_TRACE(name);
        Project project;
        const std::string file = project.file(name);
        testing::write_file(file, "x");
        Service service;
        ASSERT_TRUE(service.watcher.register_watch(identity("main", "file"), file, true).ok());
        EXPECT_EQ(service.opened_count(file), 1u);
        testing::write_file(file, "changed");
        EXPECT_TRUE(service.sink->saw({file, Kind::Reloaded}));
    }
}

TEST(FileWatcher, PathThatCannotBeResolvedIsRefusedWithTheSystemsText) {
    Project project;
    Service service;
    const auto missing = service.watcher.register_watch(identity("main", "a"), project.file("absent"), false);
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("No such file or directory"), std::string::npos);
}

TEST(FileWatcher, WatchLimitIsTheRegistrationsErrorAndNothingIsKept) {
    Project project;
    fs::create_directories(project.file("deep/er"));
    Service service({.refuse_watch = [](const std::string& path) { return path.ends_with("/er") ? ENOSPC : 0; },
                     .before_read = {}});
    const auto refused = service.watcher.register_watch(identity("main", "a"), project.root, true);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find("max_user_watches"), std::string::npos);
    EXPECT_EQ(service.opened_count(project.root), 0u);
    // Nothing was kept for the identity, and the watcher serves the next watch.
    fs::create_directories(project.file("shallow"));
    ASSERT_TRUE(service.watcher.register_watch(identity("main", "a"), project.file("shallow"), true).ok());
    EXPECT_EQ(service.opened_count(project.file("shallow")), 1u);
}

}  // namespace
}  // namespace ombly::project
