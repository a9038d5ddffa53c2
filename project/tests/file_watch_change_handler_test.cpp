// The change handler of the file watch service: kinds by event, the report filter, the
// batch limit and the rescan.
#include <cerrno>
#include <filesystem>

#include <gtest/gtest.h>

#include "file_watch/file_change_handler.h"
#include "platform/log/log_sink.h"
#include "file_watch_test_sink.h"
#include "test_files.h"

namespace ombly::project {
namespace {

using platform::watch::ModifyKind;
using platform::watch::WatchError;
using platform::watch::WatchErrorKind;
using platform::watch::WatchEvent;
using platform::watch::WatchEventKind;
using testing::RecordingSink;
using Kind = FileChangeKind;

WatchEvent event_of(WatchEventKind kind, ModifyKind modify, std::vector<std::string> paths) {
    return platform::watch::make_watch_event(kind, modify, std::move(paths));
}

TEST(FileChangeHandler, EachEventKindBecomesItsChanges) {
    testing::TempFolder folder;
    const std::string here = folder.file("here");
    const std::string gone = folder.file("gone");
    testing::write_file(here, "x");
    struct Case {
        WatchEventKind kind;
        ModifyKind modify;
        std::vector<std::string> paths;
        std::vector<WatchedFileChange> expected;
    };
    const Case cases[] = {
        {WatchEventKind::Access, ModifyKind::None, {here}, {}},
        {WatchEventKind::Create, ModifyKind::None, {here, gone}, {{here, Kind::Opened}, {gone, Kind::Opened}}},
        {WatchEventKind::Modify, ModifyKind::Data, {here}, {{here, Kind::Reloaded}}},
        {WatchEventKind::Modify, ModifyKind::Metadata, {gone}, {{gone, Kind::Reloaded}}},
        {WatchEventKind::Modify, ModifyKind::RenameTo, {here}, {{here, Kind::Opened}}},
        {WatchEventKind::Modify, ModifyKind::RenameFrom, {here}, {{here, Kind::Deleted}}},
        {WatchEventKind::Modify, ModifyKind::RenameBoth, {gone, here}, {{gone, Kind::Deleted}, {here, Kind::Opened}}},
        {WatchEventKind::Modify, ModifyKind::RenameAny, {here, gone}, {{here, Kind::Opened}, {gone, Kind::Deleted}}},
        {WatchEventKind::Any, ModifyKind::None, {here, gone}, {{here, Kind::Opened}, {gone, Kind::Deleted}}},
        {WatchEventKind::Other, ModifyKind::None, {gone}, {{gone, Kind::Deleted}}},
        {WatchEventKind::Remove, ModifyKind::None, {here}, {{here, Kind::Deleted}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind) * 10 + static_cast<int>(c.modify));
        EXPECT_EQ(changes_of_event(event_of(c.kind, c.modify, c.paths)), c.expected);
    }
}

TEST(FileChangeHandler, ReportsWhatTheProjectShows) {
    const std::unordered_set<std::string> roots{"/w", "/w/target/kept", "/elsewhere/alone.txt",
                                                "/single/.gitignore"};
    const std::unordered_set<std::string> directories{"/w", "/w/target/kept"};
    const struct {
        const char* path;
        bool reported;
    } cases[] = {
        {"/w", true},
        {"/w/src/Main.java", true},
        {"/w/node_modules/x.js", false},
        {"/w/sub/NODE_MODULES/x.js", false},
        {"/w/Target/classes/A.class", false},
        {"/w/.git/HEAD", false},
        {"/w/.git", false},
        {"/w/.git/info/.gitignore", true},
        {"/w/target/.gitignore", true},
        {"/w/target/kept/file", true},  // its closest watched folder is the kept one
        {"/w//src/./Main.java", true},
        {"/elsewhere/alone.txt", true},
        {"/elsewhere/other.txt", false},
        {"/elsewhere/.gitignore", false},
        {"/single/.gitignore", true},  // watched by itself
        // A backslash is part of a name here, not a separator.
        {"/w/notes\\build", true},
        {"/w/a\\b/node_modules/x.js", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_reported_path(c.path, roots, directories), c.reported) << c.path;
    }
}

struct HandlerFixture {
    WatchedPathSets sets;
    RecordingSink sink;
    HandlerFixture() {
        sets.roots = {"/w", "/a", "/w/sub", "/file.txt"};
        sets.directories = {"/w", "/a", "/w/sub"};
    }
    std::vector<WatchedFileChange> rescans() {
        return {{"/a", Kind::Rescan}, {"/w", Kind::Rescan}, {"/w/sub", Kind::Rescan}};
    }
};

std::vector<WatchEvent> writes(std::size_t count) {
    std::vector<WatchEvent> events;
    for (std::size_t i = 0; i < count; ++i) {
        events.push_back(event_of(WatchEventKind::Modify, ModifyKind::Data, {"/w/f" + std::to_string(i)}));
    }
    events.push_back(event_of(WatchEventKind::Modify, ModifyKind::Data, {"/w/target/not-counted"}));
    return events;
}

TEST(FileChangeHandler, BatchUpToTheLimitIsReportedChangeByChange) {
    HandlerFixture fixture;
    handle_watch_delivery(writes(kMaxReportedChanges), fixture.sets, fixture.sink);
    const auto calls = fixture.sink.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0].single);
    EXPECT_EQ(calls[0].changes.size(), kMaxReportedChanges);
    EXPECT_EQ(calls[0].changes.front(), (WatchedFileChange{"/w/f0", Kind::Reloaded}));
}

TEST(FileChangeHandler, LargerBatchBecomesOneSortedRescanPerWatchedFolder) {
    HandlerFixture fixture;
    handle_watch_delivery(writes(kMaxReportedChanges + 1), fixture.sets, fixture.sink);
    EXPECT_EQ(fixture.sink.changes(), fixture.rescans());
}

TEST(FileChangeHandler, LostEventsAndErrorsBecomeARescan) {
    WatchEvent overflow = event_of(WatchEventKind::Other, ModifyKind::None, {});
    overflow.needs_rescan = true;
    const std::vector<WatchDelivery> deliveries = {
        std::vector{event_of(WatchEventKind::Create, ModifyKind::None, {"/w/new"}), overflow},
        fail(std::vector{WatchError{WatchErrorKind::WatchLimit, ENOSPC, "limit", "/w/deep"}}),
    };
    std::vector<std::string> warnings;
    platform::log::set_sink([&](platform::log::Level level, std::string_view target, std::string_view message) {
        if (level == platform::log::Level::Warn) warnings.push_back(std::string(target) + " " + std::string(message));
    });
    for (const auto& delivery : deliveries) {
        HandlerFixture fixture;
        handle_watch_delivery(delivery, fixture.sets, fixture.sink);
        EXPECT_EQ(fixture.sink.changes(), fixture.rescans());
    }
    platform::log::set_sink({});
    EXPECT_EQ(warnings, std::vector<std::string>{"ombly_project [FileWatcher] Native watcher error: limit: /w/deep"});
}

TEST(FileChangeHandler, EmptyBatchIsStillHandedOnAndBadBytesBecomeReplacementCharacters) {
    HandlerFixture fixture;
    handle_watch_delivery(std::vector{event_of(WatchEventKind::Modify, ModifyKind::Data, {"/w/bad\xff.txt"}),
                                      event_of(WatchEventKind::Access, ModifyKind::None, {"/w/read.txt"})},
                          fixture.sets, fixture.sink);
    handle_watch_delivery(std::vector<WatchEvent>{}, fixture.sets, fixture.sink);
    const auto calls = fixture.sink.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].changes, (std::vector<WatchedFileChange>{{"/w/bad\xEF\xBF\xBD.txt", Kind::Reloaded}}));
    EXPECT_TRUE(calls[1].changes.empty());
}

}  // namespace
}  // namespace ombly::project
