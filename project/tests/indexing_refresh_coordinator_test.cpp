// Coalescing of root refreshes, driven through a core entry that the test controls so that
// requests can be counted at the moments that matter.
#include "indexing_refresh/indexing_refresh_coordinator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "json/reader.h"

namespace ombly::project {
namespace {

using namespace std::chrono_literals;

constexpr const char* kOk = R"({"ok":true,"data":null})";
constexpr const char* kRefused = R"({"ok":false,"error":{"code":"invalid_request","message":"no"}})";

// A core whose calls can be held until the test lets them go.
class ScriptedCore {
public:
    std::string reply = kOk;

    CoreEntry entry() {
        return [this](const std::string& request) {
            std::unique_lock lock(mutex_);
            requests_.push_back(request);
            changed_.notify_all();
            changed_.wait(lock, [&] { return !held_; });
            if (on_call_) on_call_(requests_.size());
            return reply;
        };
    }
    void hold() {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    void release() {
        {
            std::lock_guard lock(mutex_);
            held_ = false;
        }
        changed_.notify_all();
    }
    void wait_for_calls(std::size_t count) {
        std::unique_lock lock(mutex_);
        ASSERT_TRUE(changed_.wait_for(lock, 10s, [&] { return requests_.size() >= count; }));
    }
    std::size_t calls() {
        std::lock_guard lock(mutex_);
        return requests_.size();
    }
    std::string request(std::size_t index) {
        std::lock_guard lock(mutex_);
        return requests_.at(index);
    }
    // Runs inside each call, after it was counted, with the number of calls so far.
    void on_call(std::function<void(std::size_t)> hook) { on_call_ = std::move(hook); }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    std::vector<std::string> requests_;
    std::function<void(std::size_t)> on_call_;
};

json::Value ui_request() { return json::parse(R"({"command":"workspace.refreshIndexing","payload":{}})").value(); }

void wait_until(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!condition() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(condition());
}

void set_running(IndexingRefreshCoordinator& coordinator, bool running) {
    {
        std::lock_guard lock(coordinator.running_lock);
        coordinator.running = running;
    }
    coordinator.running_changed.notify_all();
}

std::optional<IndexingReservation> reserved(const std::string&) { return IndexingReservation{"window/owner", 7}; }
std::optional<IndexingReservation> unreserved(const std::string&) { return std::nullopt; }

TEST(IndexingRefreshCoordinator, RequestsCountedBeforeTheTicketShareOneRefresh) {
    IndexingRefreshCoordinator coordinator;
    ScriptedCore core;
    set_running(coordinator, true);  // both requests queue behind a refresh already running
    auto first = std::async(std::launch::async, [&] { return submit_refresh(coordinator, ui_request(), core.entry()); });
    auto second = std::async(std::launch::async, [&] { return submit_refresh(coordinator, ui_request(), core.entry()); });
    wait_until([&] { return coordinator.requested.load() == 2; });
    set_running(coordinator, false);
    auto a = first.get();
    auto b = second.get();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*a, kOk);
    EXPECT_EQ(*b, kOk);
    EXPECT_EQ(core.calls(), 1u);
    EXPECT_EQ(coordinator.completed.load(), 2u);
}

TEST(IndexingRefreshCoordinator, ARequestCountedDuringARefreshSupersedesItAndRunsItsOwn) {
    IndexingRefreshCoordinator coordinator;
    ScriptedCore core;
    core.hold();
    auto first = std::async(std::launch::async, [&] { return submit_refresh(coordinator, ui_request(), core.entry()); });
    core.wait_for_calls(1);
    auto second = std::async(std::launch::async, [&] { return submit_refresh(coordinator, ui_request(), core.entry()); });
    wait_until([&] { return coordinator.requested.load() == 2; });
    core.release();
    auto a = first.get();
    auto b = second.get();
    ASSERT_FALSE(a);
    EXPECT_EQ(a.error().kind, RefreshFailureKind::Superseded);
    ASSERT_TRUE(b);
    EXPECT_EQ(core.calls(), 2u);
    EXPECT_EQ(coordinator.last_reply, kOk);  // the superseded reply was still remembered
}

TEST(IndexingRefreshCoordinator, AWaitPastTheLimitTimesOutAndKeepsItsCount) {
    IndexingRefreshCoordinator coordinator;
    coordinator.wait_limit = 50ms;
    ScriptedCore core;
    set_running(coordinator, true);
    auto submitted = submit_refresh(coordinator, ui_request(), core.entry());
    ASSERT_FALSE(submitted);
    EXPECT_EQ(submitted.error().kind, RefreshFailureKind::TimedOut);
    EXPECT_EQ(coordinator.requested.load(), 1u);
    const RefreshState state = request_refresh(coordinator, "/w", &reserved, core.entry());
    EXPECT_TRUE(state.pending);
    EXPECT_EQ(state.outcome, RefreshOutcome::TimedOut);
    EXPECT_EQ(core.calls(), 0u);
}

TEST(IndexingRefreshCoordinator, ARefusedReplyLeavesCompletedAndTheLastReply) {
    IndexingRefreshCoordinator coordinator;
    ScriptedCore core;
    ASSERT_TRUE(submit_refresh(coordinator, ui_request(), core.entry()));
    core.reply = kRefused;
    auto refused = submit_refresh(coordinator, ui_request(), core.entry());
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, RefreshFailureKind::Failed);
    EXPECT_EQ(refused.error().reply, kRefused);
    EXPECT_EQ(coordinator.completed.load(), 1u);
    EXPECT_EQ(coordinator.last_reply, kOk);

    core.reply = "not json";
    coordinator.requested.fetch_add(1);
    const RefreshState state = request_refresh(coordinator, "/w", &reserved, core.entry());
    EXPECT_TRUE(state.pending);
    EXPECT_EQ(state.outcome, RefreshOutcome::Idle);
}

TEST(IndexingRefreshCoordinator, OwedRefreshesAreMadeUnderTheReservation) {
    IndexingRefreshCoordinator coordinator;
    ScriptedCore core;
    coordinator.requested.fetch_add(3);
    const RefreshState state = request_refresh(coordinator, "/w", &reserved, core.entry());
    EXPECT_FALSE(state.pending);
    EXPECT_EQ(state.outcome, RefreshOutcome::Refreshed);
    ASSERT_EQ(core.calls(), 1u);  // three counted requests, one refresh
    EXPECT_EQ(core.request(0),
              R"({"command":"workspace.refreshIndexing","timeoutMilliseconds":30000,)"
              R"("payload":{"root":"/w","ownerId":"window/owner","revision":7}})");

    const RefreshState idle = request_refresh(coordinator, "/w", &reserved, core.entry());
    EXPECT_FALSE(idle.pending);
    EXPECT_EQ(idle.outcome, RefreshOutcome::Idle);
    EXPECT_EQ(core.calls(), 1u);
}

TEST(IndexingRefreshCoordinator, ARootWithoutReservationStaysPendingWithoutACoreCall) {
    IndexingRefreshCoordinator coordinator;
    ScriptedCore core;
    coordinator.requested.fetch_add(1);
    const RefreshState state = request_refresh(coordinator, "/w", &unreserved, core.entry());
    EXPECT_TRUE(state.pending);
    EXPECT_EQ(state.outcome, RefreshOutcome::Idle);
    EXPECT_EQ(core.calls(), 0u);
    EXPECT_FALSE(claim_announcement(coordinator, state));
}

TEST(IndexingRefreshCoordinator, RequestsArrivingDuringEveryPassStopAfterThree) {
    IndexingRefreshCoordinator coordinator;
    ScriptedCore core;
    core.on_call([&](std::size_t) { coordinator.requested.fetch_add(1); });
    coordinator.requested.fetch_add(1);
    const RefreshState state = request_refresh(coordinator, "/w", &reserved, core.entry());
    EXPECT_TRUE(state.pending);
    EXPECT_EQ(state.outcome, RefreshOutcome::Refreshed);
    EXPECT_EQ(core.calls(), 3u);
    EXPECT_EQ(coordinator.requested.load(), 4u);
    EXPECT_EQ(coordinator.completed.load(), 3u);
}

TEST(IndexingRefreshCoordinator, EachCompletedStateIsAnnouncedOnce) {
    IndexingRefreshCoordinator coordinator;
    ScriptedCore core;
    coordinator.requested.fetch_add(2);
    const RefreshState state = request_refresh(coordinator, "/w", &reserved, core.entry());
    std::atomic<int> claimed{0};
    std::vector<std::thread> tasks;
    for (int i = 0; i < 8; ++i)
        tasks.emplace_back([&] {
            if (claim_announcement(coordinator, state)) ++claimed;
        });
    for (std::thread& task : tasks) task.join();
    EXPECT_EQ(claimed.load(), 1);
    EXPECT_EQ(coordinator.announced.load(), 2u);
    EXPECT_FALSE(claim_announcement(coordinator, RefreshState{false, RefreshOutcome::TimedOut}));
}

}  // namespace
}  // namespace ombly::project
