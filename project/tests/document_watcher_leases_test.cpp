// Matching of changed paths against the leases, and what the event handler makes of events
// and errors, on a lease table built by hand.
#include "document_watcher/document_leases.h"

#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>

#include "document_watcher/document_watcher.h"
#include "platform/log/log_sink.h"

namespace ombly::project {
namespace {

namespace watch = platform::watch;

// Two windows; "main" holds one document twice and one in another folder.
DocumentLeases two_windows() {
    DocumentLeases leases;
    leases["workspace-2"] = {9, {{"w", "/p/src/A.java"}}};
    leases["main"] = {4, {{"a", "/p/src/A.java"}, {"a-again", "/p/src/A.java"}, {"pom", "/p/pom.xml"}}};
    return leases;
}

std::vector<std::string> ids_of(const std::vector<DocumentFileChange>& changes) {
    std::vector<std::string> ids;
    for (const auto& change : changes) ids.push_back(change.owner + ":" + change.id);
    return ids;
}

TEST(CollectDocumentChanges, ReportsEveryDocumentTheChangedPathsName) {
    const DocumentLeases leases = two_windows();
    struct Case {
        std::vector<std::string> paths;
        std::vector<std::string> reported;
    };
    const Case cases[] = {
        {{"/p/src/A.java"}, {"main:a", "main:a-again", "workspace-2:w"}},
        {{"/p/pom.xml"}, {"main:pom"}},
        {{"/p/src"}, {"main:a", "main:a-again", "workspace-2:w"}},  // a folder above them
        {{"/p"}, {"main:a", "main:a-again", "main:pom", "workspace-2:w"}},
        {{"/"}, {"main:a", "main:a-again", "main:pom", "workspace-2:w"}},
        {{}, {"main:a", "main:a-again", "main:pom", "workspace-2:w"}},  // no paths: everything
        {{"/p/src/B.java", "/p/sr"}, {}},
        {{"/p/src/A.java/inner"}, {}},  // below a document is not the document
        {{"/p/pom.xml", "/p/pom.xml", "/P/POM.XML"}, {"main:pom"}},  // one report however many name it
    };
    for (const Case& c : cases) EXPECT_EQ(ids_of(collect_document_changes(leases, c.paths)), c.reported);
}

TEST(CollectDocumentChanges, ReportsCarryTheLeaseOwnerGenerationAndStoredPath) {
    const auto changes = collect_document_changes(two_windows(), {"/p/src/A.java"});
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0], (DocumentFileChange{"main", "a", "/p/src/A.java", 4}));
    EXPECT_EQ(changes[2], (DocumentFileChange{"workspace-2", "w", "/p/src/A.java", 9}));
}

TEST(LeasedDirectories, EveryFolderOnce) {
    DocumentLeases leases = two_windows();
    leases["workspace-3"] = {1, {{"x", "/p/src/"}, {"root", "/"}}};
    const DirectorySet folders = leased_directories(leases);
    EXPECT_EQ(std::vector<std::string>(folders.begin(), folders.end()), (std::vector<std::string>{"/p", "/p/src"}));
}

// Records the log records and reports of one handler call.
struct HandlerRun {
    std::vector<std::string> warnings;
    std::vector<DocumentFileChange> reports;

    explicit HandlerRun(Result<watch::WatchEvent, watch::WatchError> notice, LeaseTable* given = nullptr) {
        LeaseTable own;
        LeaseTable& table = given ? *given : own;
        if (!given) table.leases = two_windows();
        std::mutex lock;
        platform::log::set_sink([&](platform::log::Level level, std::string_view target, std::string_view message) {
            std::lock_guard held(lock);
            if (level == platform::log::Level::Warn && target == "ombly_project::document_watcher")
                warnings.emplace_back(message);
        });
        DocumentWatcher::on_watch_event(table, [&](DocumentFileChange change) { reports.push_back(std::move(change)); },
                                        std::move(notice));
        platform::log::set_sink({});
    }
};

watch::WatchEvent event_of(watch::WatchEventKind kind, std::vector<std::string> paths) {
    watch::WatchEvent event;
    event.kind = kind;
    event.paths = std::move(paths);
    return event;
}

TEST(DocumentWatchEvents, EventsOtherThanAccessAreMatched) {
    using Kind = watch::WatchEventKind;
    for (const Kind kind : {Kind::Create, Kind::Modify, Kind::Remove, Kind::Any, Kind::Other}) {
        HandlerRun run(event_of(kind, {"/p/pom.xml"}));
        EXPECT_EQ(ids_of(run.reports), std::vector<std::string>{"main:pom"});
        EXPECT_TRUE(run.warnings.empty());
    }
    EXPECT_TRUE(HandlerRun(event_of(Kind::Access, {"/p/pom.xml"})).reports.empty());
    // Lost events come without paths: every document is looked at again, quietly.
    HandlerRun lost(event_of(Kind::Other, {}));
    EXPECT_EQ(lost.reports.size(), 4u);
    EXPECT_TRUE(lost.warnings.empty());
}

TEST(DocumentWatchEvents, AnErrorReportsEveryDocumentOfEveryLease) {
    HandlerRun run(fail(watch::WatchError{watch::WatchErrorKind::Io, 5, "Could not watch (EIO)", "/p/src"}));
    EXPECT_EQ(ids_of(run.reports), (std::vector<std::string>{"main:a", "main:a-again", "main:pom", "workspace-2:w"}));
    EXPECT_EQ(run.warnings, std::vector<std::string>{"Document watch needs reconciliation: Could not watch (EIO): /p/src"});
}

TEST(DocumentWatchEvents, ABrokenLeaseTableDropsEventsSilently) {
    LeaseTable table;
    table.leases = two_windows();
    try {
        BreakableLock::Guard held(table.lock);
        throw std::runtime_error("failed while holding the leases");
    } catch (const std::runtime_error&) {
    }
    HandlerRun run(fail(watch::WatchError{}), &table);
    EXPECT_TRUE(run.reports.empty());
    EXPECT_TRUE(run.warnings.empty());
    // A lock left normally stays whole.
    LeaseTable whole;
    { BreakableLock::Guard held(whole.lock); }
    BreakableLock::Guard again(whole.lock);
    EXPECT_FALSE(again.broken());
}

}  // namespace
}  // namespace ombly::project
