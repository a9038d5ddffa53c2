#include "protocol/cancellation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace ombly {
namespace {

using cancellation::Clock;
using cancellation::OperationContext;
using cancellation::OperationRegistry;
using namespace std::chrono_literals;

constexpr const char* kOk = "ok";
constexpr const char* kCancelled = "cancelled: Operation was cancelled";
constexpr const char* kTimedOut = "timed_out: Operation timed out";

// A check's outcome as one readable line, so a mismatch shows code, message and any details.
std::string describe(const CoreStatus& status) {
    if (status) return kOk;
    const CoreError& error = status.error();
    std::string text = std::string(token_of(error.code)) + ": " + error.message;
    if (error.details) text += " (details: " + *error.details + ")";
    return text;
}

std::string check(const OperationContext& operation) { return describe(cancellation::check_operation(operation)); }

// Checks without a flag: what code that serves no request sees.
std::string check_outside_requests() { return check(OperationContext{}); }

// Long enough that a deadline of 1 ms set before the wait has certainly passed after it.
void outlive_short_deadline() { std::this_thread::sleep_for(5ms); }

// A request running on a thread of its own, registered in `registry`: its operation context
// stays with that thread, checks run there (run() hands work to it and waits for the result),
// and other threads reach it only through the registry. The registration ends with finish()
// (or destruction).
class RequestThread {
public:
    RequestThread(OperationRegistry& registry, std::optional<std::string> key,
                  std::optional<std::uint64_t> timeout_ms = std::nullopt) {
        std::promise<void> registered;
        auto ready = registered.get_future();
        thread_ = std::thread(
            [this, &registry, key = std::move(key), timeout_ms, registered = std::move(registered)]() mutable {
                std::optional<cancellation::OperationGuard> guard;
                guard.emplace(registry.register_operation(std::move(key), timeout_ms));
                operation_ = guard->context();
                registered.set_value();
                serve();
            });
        ready.wait();
    }
    RequestThread(const RequestThread&) = delete;
    RequestThread& operator=(const RequestThread&) = delete;
    ~RequestThread() { finish(); }

    template <typename Work>
    auto run(Work work) -> decltype(work()) {
        std::packaged_task<decltype(work())()> task(std::move(work));
        auto result = task.get_future();
        post([&task] { task(); });
        return result.get();
    }

    std::string check() {
        return run([this] { return ombly::check(operation_); });
    }

    // Ends the request: the guard goes out of scope on its own thread, which is then joined.
    void finish() {
        if (!thread_.joinable()) return;
        post(nullptr);
        thread_.join();
    }

private:
    void post(std::function<void()> work) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(work));
        }
        wakeup_.notify_one();
    }

    // Runs posted work until the empty item that asks the request to end.
    void serve() {
        for (;;) {
            std::function<void()> work;
            {
                std::unique_lock lock(mutex_);
                wakeup_.wait(lock, [this] { return !queue_.empty(); });
                work = std::move(queue_.front());
                queue_.pop_front();
            }
            if (!work) return;
            work();
        }
    }

    std::mutex mutex_;
    std::condition_variable wakeup_;
    std::deque<std::function<void()>> queue_;
    OperationContext operation_;  // touched only by the request's own thread
    std::thread thread_;
};

TEST(CancellationRegistry, CancelFlagsOnlyTheLatestRequestUnderAKey) {
    OperationRegistry registry;
    RequestThread earlier(registry, "shared-key");
    RequestThread later(registry, "shared-key");
    EXPECT_EQ(registry.registered_key_count(), 1u) << "one entry per key, not per request";

    EXPECT_TRUE(registry.cancel_operation("shared-key"));
    EXPECT_EQ(later.check(), kCancelled);
    EXPECT_EQ(earlier.check(), kOk);

    // Cancelling again flags the same (latest) request again; the earlier one runs on.
    EXPECT_TRUE(registry.cancel_operation("shared-key"));
    EXPECT_EQ(earlier.check(), kOk);

    later.finish();
    EXPECT_EQ(registry.registered_key_count(), 1u);
    EXPECT_TRUE(registry.cancel_operation("shared-key"));
    EXPECT_EQ(earlier.check(), kCancelled);

    earlier.finish();
    EXPECT_FALSE(registry.cancel_operation("shared-key"));
    EXPECT_EQ(registry.registered_key_count(), 0u);
}

// Both flags start out false and so compare equal by value; ending the earlier request must
// remove only its own flag.
TEST(CancellationRegistry, EndingTheEarlierRequestKeepsTheLaterOneCancellable) {
    OperationRegistry registry;
    RequestThread earlier(registry, "earlier-ends-first");
    RequestThread later(registry, "earlier-ends-first");

    earlier.finish();
    EXPECT_EQ(registry.registered_key_count(), 1u);
    EXPECT_EQ(later.check(), kOk);
    EXPECT_TRUE(registry.cancel_operation("earlier-ends-first"));
    EXPECT_EQ(later.check(), kCancelled);

    later.finish();
    EXPECT_EQ(registry.registered_key_count(), 0u);
}

TEST(CancellationRegistry, KeyIsGoneOnceItsRequestsHaveEnded) {
    OperationRegistry registry;
    {
        RequestThread first(registry, "ended");
        RequestThread second(registry, "ended");
    }
    EXPECT_EQ(registry.registered_key_count(), 0u);
    EXPECT_FALSE(registry.cancel_operation("ended"));
    EXPECT_FALSE(registry.cancel_operation("never-registered"));
    // A lookup that found nothing must not have left an entry behind.
    EXPECT_EQ(registry.registered_key_count(), 0u);
}

TEST(CancellationRegistry, EmptyStringIsAKeyAndNoKeyIsNotRegistered) {
    OperationRegistry registry;
    {
        RequestThread keyless(registry, std::nullopt);
        EXPECT_EQ(registry.registered_key_count(), 0u);
    }
    RequestThread empty_key(registry, std::string{});
    EXPECT_TRUE(registry.cancel_operation(""));
    EXPECT_EQ(empty_key.check(), kCancelled);
}

// Each registry is its own table: a key cancelled through one is not found by another.
TEST(CancellationRegistry, RegistriesDoNotSeeEachOthersRequests) {
    OperationRegistry first;
    OperationRegistry second;
    RequestThread in_first(first, "same-key");
    EXPECT_FALSE(second.cancel_operation("same-key"));
    EXPECT_EQ(in_first.check(), kOk);
    EXPECT_TRUE(first.cancel_operation("same-key"));
    EXPECT_EQ(in_first.check(), kCancelled);
}

TEST(CancellationCheck, SucceedsOutsideRequests) {
    OperationRegistry registry;
    EXPECT_EQ(check_outside_requests(), kOk);

    RequestThread request(registry, "busy-elsewhere");
    ASSERT_TRUE(registry.cancel_operation("busy-elsewhere"));
    ASSERT_EQ(request.check(), kCancelled);

    // Another request's cancellation is invisible to work outside it, on this or a fresh thread.
    EXPECT_EQ(check_outside_requests(), kOk);
    std::string on_fresh_thread;
    std::thread([&] { on_fresh_thread = check_outside_requests(); }).join();
    EXPECT_EQ(on_fresh_thread, kOk);

    // A new request under the same key is not cancelled by what happened to the ended one.
    request.finish();
    auto guard = registry.register_operation("busy-elsewhere", std::nullopt);
    EXPECT_EQ(check(guard.context()), kOk);
    ASSERT_TRUE(registry.cancel_operation("busy-elsewhere"));
    EXPECT_EQ(check(guard.context()), kCancelled);
}

// A cancel that lands after registration but before anything has checked is seen by the first
// check, so the work never starts.
TEST(CancellationCheck, CancelBeforeTheFirstCheckIsSeenByIt) {
    OperationRegistry registry;
    auto guard = registry.register_operation("early-cancel", std::nullopt);
    ASSERT_TRUE(registry.cancel_operation("early-cancel"));
    EXPECT_EQ(check(guard.context()), kCancelled);
    EXPECT_EQ(check(guard.context()), kCancelled) << "nothing clears the flag";
}

TEST(CancellationDeadline, TimeoutsThatMustNeverExpire) {
    struct Case {
        const char* name;
        std::optional<std::uint64_t> timeout_ms;
    };
    const Case cases[] = {
        {"absent", std::nullopt},
        {"zero", 0},
        {"2^63 ms", std::uint64_t{1} << 63},
        {"2^64-1 ms", std::numeric_limits<std::uint64_t>::max()},
    };
    OperationRegistry registry;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto guard = registry.register_operation(std::nullopt, c.timeout_ms);
        EXPECT_EQ(check(guard.context()), kOk);
        outlive_short_deadline();
        EXPECT_EQ(check(guard.context()), kOk);
    }
}

TEST(CancellationDeadline, FirstCheckAfterTheDeadlineTimesOutLaterOnesAreCancelled) {
    OperationRegistry registry;
    auto guard = registry.register_operation("deadline", 1);
    outlive_short_deadline();
    EXPECT_EQ(check(guard.context()), kTimedOut);
    EXPECT_EQ(check(guard.context()), kCancelled);
    // The expiry set the flag for good; a cancel afterwards still finds the running request
    // but changes nothing.
    EXPECT_TRUE(registry.cancel_operation("deadline"));
    EXPECT_EQ(check(guard.context()), kCancelled);
}

TEST(CancellationDeadline, ChecksBeforeTheDeadlineSucceed) {
    OperationRegistry registry;
    auto guard = registry.register_operation(std::nullopt, 60'000);
    EXPECT_EQ(check(guard.context()), kOk);
    EXPECT_EQ(check(guard.context()), kOk);
}

TEST(CancellationDeadline, DeadlineAfterAddsTheTimeoutAndSaturates) {
    const Clock::time_point now = Clock::now();
    const Clock::time_point latest = Clock::time_point::max();
    const Clock::time_point near_end = latest - 1s;
    constexpr std::uint64_t kMax64 = std::numeric_limits<std::uint64_t>::max();
    struct Case {
        const char* name;
        Clock::time_point start;
        std::optional<std::uint64_t> timeout_ms;
        std::optional<Clock::time_point> expected;
    };
    const Case cases[] = {
        {"absent", now, std::nullopt, std::nullopt},
        {"zero", now, 0, std::nullopt},
        {"1 ms", now, 1, now + 1ms},
        {"milliseconds carry into seconds", now, 1'500, now + 1500ms},
        {"a day", now, 86'400'000, now + 24h},
        // Fits the millisecond count but not the clock's nanoseconds.
        {"2^63-1 ms", now, (std::uint64_t{1} << 63) - 1, latest},
        {"2^63 ms", now, std::uint64_t{1} << 63, latest},
        {"2^64-1 ms", now, kMax64, latest},
        {"just inside the clock's range", near_end, 999, near_end + 999ms},
        {"just past the clock's range", near_end, 1'001, latest},
        {"from the last instant", latest, 1, latest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto deadline = cancellation::deadline_after(c.start, c.timeout_ms);
        ASSERT_EQ(deadline.has_value(), c.expected.has_value());
        if (deadline) {
            EXPECT_EQ(deadline->time_since_epoch().count(), c.expected->time_since_epoch().count());
        }
    }
}

// A request's operation context as a handler carries it: fresh scopes swap into it.
struct RunningRequest {
    RunningRequest(OperationRegistry& registry, std::optional<std::string> key, std::optional<std::uint64_t> timeout_ms)
        : guard(registry.register_operation(std::move(key), timeout_ms)), operation(guard.context()) {}
    std::string check() const { return ombly::check(operation); }

    cancellation::OperationGuard guard;
    OperationContext operation;
};

TEST(CancellationScope, FreshScopeHidesAnOuterCancellationUntilItEnds) {
    OperationRegistry registry;
    RunningRequest request(registry, "outer-cancelled", std::nullopt);
    ASSERT_TRUE(registry.cancel_operation("outer-cancelled"));

    const std::string inside =
        cancellation::with_operation_deadline(request.operation, 2s, [&] { return request.check(); });
    EXPECT_EQ(inside, kOk);
    EXPECT_EQ(request.check(), kCancelled);
}

TEST(CancellationScope, FreshScopeHidesAnOuterDeadlineUntilItEnds) {
    OperationRegistry registry;
    RunningRequest request(registry, std::nullopt, 1);
    outlive_short_deadline();
    EXPECT_EQ(cancellation::with_operation_deadline(request.operation, 2s, [&] { return request.check(); }), kOk);
    // The scope did not consume the outer expiry: its first own check still reports it.
    EXPECT_EQ(request.check(), kTimedOut);
}

// The scope's flag is in no registry: a cancel during the step flags the outer request only.
TEST(CancellationScope, CancelDuringTheScopeReachesTheOuterRequestAfterwards) {
    OperationRegistry registry;
    RunningRequest request(registry, "cancel-during-scope", std::nullopt);
    const std::string inside = cancellation::with_operation_deadline(request.operation, 2s, [&] {
        EXPECT_TRUE(registry.cancel_operation("cancel-during-scope"));
        return request.check();
    });
    EXPECT_EQ(inside, kOk);
    EXPECT_EQ(request.check(), kCancelled);
}

TEST(CancellationScope, ExpiredBudgetStaysInsideTheScope) {
    OperationRegistry registry;
    RunningRequest request(registry, std::nullopt, std::nullopt);
    const auto inside = cancellation::with_operation_deadline(request.operation, 1ms, [&] {
        outlive_short_deadline();
        const std::string first = request.check();
        return first + " | " + request.check();
    });
    EXPECT_EQ(inside, std::string(kTimedOut) + " | " + kCancelled);
    EXPECT_EQ(request.check(), kOk) << "the budget's expiry must not flag the outer request";
}

TEST(CancellationScope, FreshScopeOutsideRequestsLeavesNoFlagBehind) {
    OperationContext outside;
    const auto inside = cancellation::with_operation_deadline(outside, 1ms, [&] {
        outlive_short_deadline();
        return check(outside);
    });
    EXPECT_EQ(inside, kTimedOut);
    EXPECT_EQ(check(outside), kOk);
    EXPECT_EQ(outside.flag, nullptr);
}

// Nested requests on one thread (a handler that dispatches another request) each have their
// own context and registration; ending one leaves the others as they were.
TEST(CancellationScope, NestedRegistrationsEndInReverseOrder) {
    OperationRegistry registry;
    {
        RunningRequest outer(registry, "nested-outer", std::nullopt);
        ASSERT_TRUE(registry.cancel_operation("nested-outer"));
        {
            RunningRequest middle(registry, "nested-middle", 1);
            outlive_short_deadline();
            {
                RunningRequest inner(registry, "nested-inner", std::nullopt);
                EXPECT_EQ(inner.check(), kOk);
                EXPECT_TRUE(registry.cancel_operation("nested-inner"));
                EXPECT_EQ(inner.check(), kCancelled);
            }
            EXPECT_EQ(middle.check(), kTimedOut) << "middle request's own deadline";
            EXPECT_FALSE(registry.cancel_operation("nested-inner"));
        }
        EXPECT_EQ(outer.check(), kCancelled) << "outer request's own flag";
        EXPECT_FALSE(registry.cancel_operation("nested-middle"));
    }
    EXPECT_EQ(check_outside_requests(), kOk);
    EXPECT_FALSE(registry.cancel_operation("nested-outer"));
}

}  // namespace
}  // namespace ombly
