// The debounced watcher: per-path collection, quiet time, batches, errors and its drop.
#include <cerrno>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/watch/debounce_queue.h"
#include "platform/watch/debounced_watcher.h"
#include "watch_test_support.h"

namespace ombly::platform::watch {
namespace {

using namespace testing;
using namespace std::chrono_literals;
using Batch = Result<std::vector<WatchEvent>, std::vector<WatchError>>;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

struct Delivery {
    Clock::time_point at;
    std::vector<WatchEvent> events;
    std::vector<WatchError> errors;
};

bool mentions(const Delivery& delivery, const std::string& path) {
    return std::any_of(delivery.events.begin(), delivery.events.end(), [&](const WatchEvent& e) {
        return std::find(e.paths.begin(), e.paths.end(), path) != e.paths.end();
    });
}

struct BatchRecorder {
    std::shared_ptr<Received<Delivery>> received = std::make_shared<Received<Delivery>>();
    DebouncedHandler handler() const {
        return [received = received](Batch batch) {
            Delivery delivery{Clock::now(), {}, {}};
            if (batch) {
                delivery.events = std::move(batch).value();
            } else {
                delivery.errors = std::move(batch).error();
            }
            received->add(std::move(delivery));
        };
    }
    bool wait_for_path(const std::string& path) {
        return received->wait_until([&](const auto& all) {
            return std::any_of(all.begin(), all.end(), [&](const Delivery& d) { return mentions(d, path); });
        });
    }
};

DebouncedWatcher start(const BatchRecorder& recorder, DebounceOptions options = {}) {
    auto watcher = DebouncedWatcher::create(recorder.handler(), std::move(options));
    EXPECT_TRUE(watcher.ok());
    return std::move(watcher).value();
}

DebounceOptions fast(DirectoryWatcherOptions directory = {}) {
    return {.debounce_time = 100ms, .tick = 25ms, .directory = std::move(directory)};
}

TEST(DebounceQueue, RepeatsCollapseAndPathsComeOutInArrivalOrderOnceQuiet) {
    DebounceQueue queue;
    const auto start = Clock::now();
    const auto write = [](const char* path) { return event_of(WatchEventKind::Modify, ModifyKind::Data, {path}); };
    queue.add(write("/w/b"), start);
    queue.add(write("/w/a"), start);
    queue.add(write("/w/b"), start + 50ms);  // repeat: extends b's quiet period only
    queue.add(event_of(WatchEventKind::Modify, ModifyKind::RenameBoth, {"/w/old", "/w/a"}), start + 10ms);

    EXPECT_EQ(queue.next_due(100ms), start + 10ms + 100ms);  // a's rename is its last change
    EXPECT_TRUE(queue.take_due(start + 100ms, 100ms).empty());
    EXPECT_EQ(queue.take_due(start + 110ms, 100ms),
              (std::vector{write("/w/a"),
                           event_of(WatchEventKind::Modify, ModifyKind::RenameBoth, {"/w/old", "/w/a"})}));
    EXPECT_EQ(queue.take_due(start + 150ms, 100ms), std::vector{write("/w/b")});
    EXPECT_TRUE(queue.take_due(start + 1s, 100ms).empty());
    EXPECT_FALSE(queue.next_due(100ms).has_value());
}

TEST(DebounceQueue, RepeatKeepsItsLatestPlaceSoTheLastEventTellsTheState) {
    DebounceQueue queue;
    const auto now = Clock::now();
    const auto created = event_of(WatchEventKind::Create, ModifyKind::None, {"/w/a"});
    const auto removed = event_of(WatchEventKind::Remove, ModifyKind::None, {"/w/a"});
    for (const auto& event : {created, removed, created}) queue.add(event, now);
    EXPECT_EQ(queue.take_due(now + 1s, 100ms), (std::vector{removed, created}));
}

TEST(DebounceQueue, RescansAndErrorsDoNotWaitForQuiet) {
    DebounceQueue queue;
    const auto now = Clock::now();
    WatchEvent rescan = event_of(WatchEventKind::Other, ModifyKind::None, {});
    rescan.needs_rescan = true;
    queue.add(event_of(WatchEventKind::Create, ModifyKind::None, {"/w/new"}), now);
    queue.add(rescan, now);
    queue.add_error(WatchError{WatchErrorKind::WatchLimit, ENOSPC, "limit", "/w/sub"});
    EXPECT_LE(queue.next_due(300ms), now);
    EXPECT_EQ(queue.take_due(now, 300ms), std::vector{rescan});
    EXPECT_EQ(queue.take_errors().size(), 1u);
    EXPECT_TRUE(queue.take_errors().empty());
}

TEST(DebouncedWatcher, BurstOnOneFileArrivesAsOneBatchAfterTheQuietTime) {
    TempFolder folder;
    BatchRecorder recorder;
    // A quiet time long enough that no stall of a loaded machine splits the burst in two.
    constexpr auto quiet = 2000ms;
    auto watcher = start(recorder, {.debounce_time = quiet, .tick = 50ms});
    ASSERT_TRUE(watcher.watch(folder.path(), RecursiveMode::Recursive).ok());
    const std::string file = folder / "burst.txt";
    const auto first_write = Clock::now();
    for (int i = 0; i < 20; ++i) write_file(file, std::to_string(i));
    const auto last_write = Clock::now();
    if (last_write - first_write >= quiet / 2) {
        // An instrumented build on a busy machine can take longer to write the burst than the
        // quiet time lasts; then the writes are no burst, and there is nothing to judge.
        GTEST_SKIP() << "the burst's writes took longer than half the quiet time";
    }
    ASSERT_TRUE(recorder.wait_for_path(file));

    // A later change shows when everything of the burst has been delivered.
    write_file(folder / "sentinel.txt");
    ASSERT_TRUE(recorder.wait_for_path(folder / "sentinel.txt"));
    const auto deliveries = recorder.received->items();
    const auto with_burst = std::count_if(deliveries.begin(), deliveries.end(),
                                          [&](const Delivery& d) { return mentions(d, file); });
    EXPECT_EQ(with_burst, 1);
    const auto& first = *std::find_if(deliveries.begin(), deliveries.end(),
                                      [&](const Delivery& d) { return mentions(d, file); });
    EXPECT_GE(first.at - last_write, quiet);
    const auto writes = std::count(first.events.begin(), first.events.end(),
                                   event_of(WatchEventKind::Modify, ModifyKind::Data, {file}));
    EXPECT_EQ(writes, 1);
}

TEST(DebouncedWatcher, RenameKeepsBothNames) {
    TempFolder folder;
    write_file(folder / "old.txt");
    BatchRecorder recorder;
    auto watcher = start(recorder, fast());
    ASSERT_TRUE(watcher.watch(folder.path(), RecursiveMode::NonRecursive).ok());
    fs::rename(folder / "old.txt", folder / "new.txt");
    ASSERT_TRUE(recorder.wait_for_path(folder / "new.txt"));
    const auto rename = event_of(WatchEventKind::Modify, ModifyKind::RenameBoth, {folder / "old.txt", folder / "new.txt"});
    const auto deliveries = recorder.received->items();
    EXPECT_TRUE(std::any_of(deliveries.begin(), deliveries.end(), [&](const Delivery& d) {
        return std::find(d.events.begin(), d.events.end(), rename) != d.events.end();
    }));
}

TEST(DebouncedWatcher, OverflowPassesTheRescanFlagThrough) {
    TempFolder folder;
    BatchRecorder recorder;
    ReaderHold hold;
    auto watcher = start(recorder, fast({.refuse_watch = {}, .before_read = hold.hook()}));
    ASSERT_TRUE(watcher.watch(folder.path(), RecursiveMode::Recursive).ok());
    flood_queue(folder);
    hold.release();
    EXPECT_TRUE(recorder.received->wait_until([](const auto& all) {
        return std::any_of(all.begin(), all.end(), [](const Delivery& d) {
            return std::any_of(d.events.begin(), d.events.end(), [](const WatchEvent& e) { return e.needs_rescan; });
        });
    }));
}

TEST(DebouncedWatcher, ErrorsArriveAsAList) {
    TempFolder folder;
    BatchRecorder recorder;
    auto watcher = start(recorder, fast({.refuse_watch = [](const std::string& path) {
                                              return path.ends_with("/later") ? ENOSPC : 0;
                                          }}));
    ASSERT_TRUE(watcher.watch(folder.path(), RecursiveMode::Recursive).ok());
    fs::create_directories(folder / "later");
    ASSERT_TRUE(recorder.received->wait_until([](const auto& all) {
        return std::any_of(all.begin(), all.end(), [](const Delivery& d) { return !d.errors.empty(); });
    }));
    for (const auto& delivery : recorder.received->items()) {
        if (delivery.errors.empty()) continue;
        ASSERT_EQ(delivery.errors.size(), 1u);
        EXPECT_EQ(delivery.errors.front().kind, WatchErrorKind::WatchLimit);
        EXPECT_EQ(delivery.errors.front().path, folder / "later");
    }
}

TEST(DebouncedWatcher, DroppedWithChangesPendingDeliversNothingAndReleasesItsThread) {
    TempFolder folder;
    BatchRecorder recorder;
    {
        auto watcher = start(recorder, {.debounce_time = 200ms, .tick = 50ms, .directory = {}});
        ASSERT_TRUE(watcher.watch(folder.path(), RecursiveMode::Recursive).ok());
        write_file(folder / "pending.txt");
    }
    // The handler, and what it holds, goes when the debouncing thread ends.
    const auto received = std::exchange(recorder.received, nullptr);
    const auto deadline = Clock::now() + kDeadline;
    while (received.use_count() > 1 && Clock::now() < deadline) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(received.use_count(), 1);
    EXPECT_TRUE(received->items().empty());
}

}  // namespace
}  // namespace ombly::platform::watch
