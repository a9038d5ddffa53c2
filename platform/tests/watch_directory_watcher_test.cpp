// The plain directory watcher against real inotify on real temporary folders.
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "platform/watch/directory_watcher.h"
#include "watch_test_support.h"

namespace ombly::platform::watch {
namespace {

using namespace testing;
using Notice = Result<WatchEvent, WatchError>;
namespace fs = std::filesystem;

struct Recorder {
    Received<WatchEvent> events;
    Received<WatchError> errors;
    WatchHandler handler() {
        return [this](Notice notice) {
            if (notice) {
                events.add(std::move(notice).value());
            } else {
                errors.add(std::move(notice).error());
            }
        };
    }
    bool saw(const WatchEvent& wanted) {
        return events.wait_until([&](const auto& all) { return std::find(all.begin(), all.end(), wanted) != all.end(); });
    }
    bool saw_path(const std::string& path) {
        return events.wait_until([&](const auto& all) {
            return std::any_of(all.begin(), all.end(), [&](const WatchEvent& e) {
                return std::find(e.paths.begin(), e.paths.end(), path) != e.paths.end();
            });
        });
    }
    bool ever_saw_path(const std::string& path) {
        for (const auto& event : events.items()) {
            if (std::find(event.paths.begin(), event.paths.end(), path) != event.paths.end()) return true;
        }
        return false;
    }
};

DirectoryWatcher start(Recorder& recorder, DirectoryWatcherOptions options = {}) {
    auto watcher = DirectoryWatcher::create(recorder.handler(), std::move(options));
    EXPECT_TRUE(watcher.ok());
    return std::move(watcher).value();
}

// A watcher already watching `path`.
DirectoryWatcher watching(Recorder& recorder, const std::string& path, RecursiveMode mode,
                          DirectoryWatcherOptions options = {}) {
    auto watcher = start(recorder, std::move(options));
    EXPECT_TRUE(watcher.watch(path, mode).ok());
    return watcher;
}

TEST(DirectoryWatcher, ReportsEachKindOfChangeWithTheJoinedPath) {
    struct Case {
        const char* name;
        std::function<void(const std::string& file)> change;
        WatchEventKind kind;
        ModifyKind modify;
    };
    const Case cases[] = {
        {"create", [](const std::string& file) { write_file(file); }, WatchEventKind::Create, ModifyKind::None},
        {"write", [](const std::string& file) { write_file(file, "more"); }, WatchEventKind::Modify, ModifyKind::Data},
        {"chmod", [](const std::string& file) { ::chmod(file.c_str(), 0600); }, WatchEventKind::Modify,
         ModifyKind::Metadata},
        {"remove", [](const std::string& file) { fs::remove(file); }, WatchEventKind::Remove, ModifyKind::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string file = folder / "a.txt";
        if (c.kind != WatchEventKind::Create) write_file(file);
        Recorder recorder;
        auto watcher = watching(recorder, folder.path(), RecursiveMode::NonRecursive);
        c.change(file);
        EXPECT_TRUE(recorder.saw(event_of(c.kind, c.modify, {file})));
    }
}

TEST(DirectoryWatcher, RenameInsideTheWatchKeepsOldNameFirstAndNewNameSecond) {
    TempFolder folder;
    write_file(folder / "old.txt");
    Recorder recorder;
    auto watcher = watching(recorder, folder.path(), RecursiveMode::NonRecursive);
    fs::rename(folder / "old.txt", folder / "new.txt");
    EXPECT_TRUE(recorder.saw(
        event_of(WatchEventKind::Modify, ModifyKind::RenameBoth, {folder / "old.txt", folder / "new.txt"})));
}

TEST(DirectoryWatcher, RenameAcrossTheWatchsEdgeTellsTheSideItKnows) {
    TempFolder watched;
    TempFolder outside;
    write_file(watched / "leaving.txt");
    write_file(outside / "arriving.txt");
    Recorder recorder;
    auto watcher = watching(recorder, watched.path(), RecursiveMode::NonRecursive);
    fs::rename(watched / "leaving.txt", outside / "left.txt");
    fs::rename(outside / "arriving.txt", watched / "arrived.txt");
    EXPECT_TRUE(recorder.saw(event_of(WatchEventKind::Modify, ModifyKind::RenameFrom, {watched / "leaving.txt"})));
    EXPECT_TRUE(recorder.saw(event_of(WatchEventKind::Modify, ModifyKind::RenameTo, {watched / "arrived.txt"})));
}

TEST(DirectoryWatcher, RecursiveWatchFollowsFoldersCreatedOrMovedInLater) {
    TempFolder folder;
    TempFolder outside;
    fs::create_directories(outside / "moved/inner");
    Recorder recorder;
    auto watcher = watching(recorder, folder.path(), RecursiveMode::Recursive);

    // Created in one go: the deeper folders and the file may exist before their parents'
    // watches do, and are still reported.
    fs::create_directories(folder / "a/b/c");
    write_file(folder / "a/b/c/early.txt");
    EXPECT_TRUE(recorder.saw_path(folder / "a/b/c/early.txt"));
    write_file(folder / "a/b/c/late.txt");
    EXPECT_TRUE(recorder.saw(event_of(WatchEventKind::Create, ModifyKind::None, {folder / "a/b/c/late.txt"})));

    fs::rename(outside / "moved", folder / "moved");
    ASSERT_TRUE(recorder.saw_path(folder / "moved"));
    write_file(folder / "moved/inner/file.txt");
    EXPECT_TRUE(recorder.saw(event_of(WatchEventKind::Create, ModifyKind::None, {folder / "moved/inner/file.txt"})));
}

TEST(DirectoryWatcher, FolderMovedWithinTheWatchIsReportedUnderItsNewName) {
    TempFolder folder;
    fs::create_directories(folder / "before/inner");
    Recorder recorder;
    auto watcher = watching(recorder, folder.path(), RecursiveMode::Recursive);
    fs::rename(folder / "before", folder / "after");
    ASSERT_TRUE(recorder.saw(
        event_of(WatchEventKind::Modify, ModifyKind::RenameBoth, {folder / "before", folder / "after"})));
    write_file(folder / "after/inner/file.txt");
    EXPECT_TRUE(recorder.saw(event_of(WatchEventKind::Create, ModifyKind::None, {folder / "after/inner/file.txt"})));
    EXPECT_FALSE(recorder.ever_saw_path(folder / "before/inner/file.txt"));
}

TEST(DirectoryWatcher, NonRecursiveWatchIgnoresSubfolders) {
    TempFolder folder;
    fs::create_directories(folder / "sub");
    Recorder recorder;
    auto watcher = watching(recorder, folder.path(), RecursiveMode::NonRecursive);
    write_file(folder / "sub/hidden.txt");
    write_file(folder / "sentinel.txt");
    ASSERT_TRUE(recorder.saw_path(folder / "sentinel.txt"));
    EXPECT_FALSE(recorder.ever_saw_path(folder / "sub/hidden.txt"));
}

TEST(DirectoryWatcher, WatchedFileReportsItsOwnChangesUnderItsPath) {
    TempFolder folder;
    const std::string file = folder / "alone.txt";
    write_file(file);
    Recorder recorder;
    auto watcher = watching(recorder, file, RecursiveMode::Recursive);
    write_file(file, "changed");
    EXPECT_TRUE(recorder.saw(event_of(WatchEventKind::Modify, ModifyKind::Data, {file})));
    fs::remove(file);
    EXPECT_TRUE(recorder.saw(event_of(WatchEventKind::Remove, ModifyKind::None, {file})));
}

TEST(DirectoryWatcher, WatchedFileOutlivesAnEditorSavingByRenameAndHidesItsNeighbours) {
    TempFolder folder;
    const std::string file = folder / "alone.txt";
    write_file(file);
    Recorder recorder;
    auto watcher = watching(recorder, file, RecursiveMode::Recursive);
    // An editor's save: a new file written beside it, then renamed over it.
    write_file(folder / "alone.txt.tmp", "saved");
    fs::rename(folder / "alone.txt.tmp", file);
    EXPECT_TRUE(recorder.saw(event_of(WatchEventKind::Modify, ModifyKind::RenameTo, {file})));
    // The new file is still watched, and the folder's other entries are not reported.
    fs::create_directories(folder / "sub");
    write_file(folder / "neighbour.txt");
    write_file(file, "changed after the save");  // the first Data change of the file: a marker
    EXPECT_TRUE(recorder.saw(event_of(WatchEventKind::Modify, ModifyKind::Data, {file})));
    EXPECT_FALSE(recorder.ever_saw_path(folder / "neighbour.txt"));
    EXPECT_FALSE(recorder.ever_saw_path(folder / "alone.txt.tmp"));
    EXPECT_FALSE(recorder.ever_saw_path(folder / "sub"));
    // Watching the folder itself as well reports its entries again; dropping it hides them.
    ASSERT_TRUE(watcher.watch(folder.path(), RecursiveMode::NonRecursive).ok());
    write_file(folder / "second.txt");
    EXPECT_TRUE(recorder.saw_path(folder / "second.txt"));
    ASSERT_TRUE(watcher.unwatch(folder.path()).ok());
    write_file(folder / "third.txt");
    fs::remove(file);  // the marker: seen after anything the write above could have caused
    EXPECT_TRUE(recorder.saw(event_of(WatchEventKind::Remove, ModifyKind::None, {file})));
    EXPECT_FALSE(recorder.ever_saw_path(folder / "third.txt"));
}

TEST(DirectoryWatcher, UnwatchStopsReportsButKeepsWatchesOthersNeed) {
    TempFolder folder;
    fs::create_directories(folder / "sub");
    Recorder recorder;
    auto watcher = start(recorder);
    // The inner folder is watched by itself and through the recursive watch of its parent.
    ASSERT_TRUE(watcher.watch(folder.path(), RecursiveMode::Recursive).ok());
    ASSERT_TRUE(watcher.watch(folder / "sub", RecursiveMode::NonRecursive).ok());
    ASSERT_TRUE(watcher.unwatch(folder.path()).ok());

    write_file(folder / "top.txt");
    write_file(folder / "sub/still.txt");
    ASSERT_TRUE(recorder.saw_path(folder / "sub/still.txt"));
    EXPECT_FALSE(recorder.ever_saw_path(folder / "top.txt"));

    ASSERT_TRUE(watcher.unwatch(folder / "sub").ok());
    const auto again = watcher.unwatch(folder / "sub");
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error().kind, WatchErrorKind::NotWatched);
}

TEST(DirectoryWatcher, MissingPathIsRefused) {
    TempFolder folder;
    Recorder recorder;
    auto watcher = start(recorder);
    const auto result = watcher.watch(folder / "absent", RecursiveMode::Recursive);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().kind, WatchErrorKind::PathNotFound);
    EXPECT_EQ(result.error().path, folder / "absent");
}

TEST(DirectoryWatcher, QueueOverflowAsksForRescanAndCatchesUpOnFoldersCreatedMeanwhile) {
    TempFolder folder;
    Recorder recorder;
    ReaderHold hold;
    auto watcher = watching(recorder, folder.path(), RecursiveMode::Recursive,
                            {.refuse_watch = {}, .before_read = hold.hook()});
    flood_queue(folder);
    fs::create_directories(folder / "created-while-full");  // its event is lost
    hold.release();

    ASSERT_TRUE(recorder.events.wait_until([](const auto& all) {
        return std::any_of(all.begin(), all.end(), [](const WatchEvent& e) { return e.needs_rescan; });
    }));
    write_file(folder / "created-while-full/file.txt");
    EXPECT_TRUE(recorder.saw_path(folder / "created-while-full/file.txt"));
}

TEST(DirectoryWatcher, WatchLimitFailsTheWatchWhole) {
    TempFolder folder;
    fs::create_directories(folder / "a/deep");
    Recorder recorder;
    auto watcher = start(recorder, {.refuse_watch = [](const std::string& path) {
                                         return path.ends_with("/deep") ? ENOSPC : 0;
                                     }});
    const auto result = watcher.watch(folder.path(), RecursiveMode::Recursive);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().kind, WatchErrorKind::WatchLimit);
    EXPECT_EQ(result.error().path, folder / "a/deep");
    EXPECT_EQ(watcher.unwatch(folder.path()).error().kind, WatchErrorKind::NotWatched);
}

TEST(DirectoryWatcher, WatchLimitOnALaterFolderReachesTheHandler) {
    TempFolder folder;
    Recorder recorder;
    auto watcher = start(recorder, {.refuse_watch = [](const std::string& path) {
                                         return path.ends_with("/later") ? ENOSPC : 0;
                                     }});
    ASSERT_TRUE(watcher.watch(folder.path(), RecursiveMode::Recursive).ok());
    fs::create_directories(folder / "later");
    ASSERT_TRUE(recorder.errors.wait_until([](const auto& all) { return !all.empty(); }));
    const WatchError error = recorder.errors.items().front();
    EXPECT_EQ(error.kind, WatchErrorKind::WatchLimit);
    EXPECT_EQ(error.path, folder / "later");
    EXPECT_NE(error.text().find("max_user_watches"), std::string::npos);
}

TEST(DirectoryWatcher, HandlerMayDropItsOwnWatcher) {
    TempFolder folder;
    // Shared with the handler: the event thread finishes its call after the test moved on.
    struct SelfDrop {
        std::mutex mutex;
        std::optional<DirectoryWatcher> watcher;
        Received<int> dropped;
    };
    auto state = std::make_shared<SelfDrop>();
    auto created = DirectoryWatcher::create([state](Notice) {
        std::lock_guard lock(state->mutex);
        if (state->watcher) {
            state->watcher.reset();
            state->dropped.add(1);
        }
    });
    ASSERT_TRUE(created.ok());
    {
        std::lock_guard lock(state->mutex);
        state->watcher.emplace(std::move(created).value());
        ASSERT_TRUE(state->watcher->watch(folder.path(), RecursiveMode::NonRecursive).ok());
    }
    write_file(folder / "a.txt");
    EXPECT_TRUE(state->dropped.wait_until([](const auto& all) { return !all.empty(); }));
}

}  // namespace
}  // namespace ombly::platform::watch
