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
using namespace std::chrono_literals;

// The registry is shared by the whole test binary, so every key here carries this prefix.
std::string key_for(const std::string& name) { return "cancellation-test/" + name; }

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

std::string check() { return describe(cancellation::check_current_operation()); }

// Long enough that a deadline of 1 ms set before the wait has certainly passed after it.
void outlive_short_deadline() { std::this_thread::sleep_for(5ms); }

// A request running on a thread of its own. The operation context lives in a per-thread slot,
// so checks must run on the thread that registered: run() hands work to that thread and waits
// for its result. The registration ends with finish() (or destruction).
class RequestThread {
public:
    RequestThread(std::optional<std::string> key, std::optional<std::uint64_t> timeout_ms = std::nullopt) {
        std::promise<void> registered;
        auto ready = registered.get_future();
        thread_ = std::thread([this, key = std::move(key), timeout_ms, registered = std::move(registered)]() mutable {
            std::optional<cancellation::OperationGuard> guard;
            guard.emplace(cancellation::register_operation(std::move(key), timeout_ms));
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

    std::string check() { return run([] { return ombly::check(); }); }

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
    std::thread thread_;
};

TEST(CancellationRegistry, CancelFlagsOnlyTheLatestRequestUnderAKey) {
    const std::string key = key_for("shared-key");
    const std::size_t keys_before = cancellation::registered_key_count();
    RequestThread earlier(key);
    RequestThread later(key);
    EXPECT_EQ(cancellation::registered_key_count(), keys_before + 1) << "one entry per key, not per request";

    EXPECT_TRUE(cancellation::cancel_operation(key));
    EXPECT_EQ(later.check(), kCancelled);
    EXPECT_EQ(earlier.check(), kOk);

    // Cancelling again flags the same (latest) request again; the earlier one runs on.
    EXPECT_TRUE(cancellation::cancel_operation(key));
    EXPECT_EQ(earlier.check(), kOk);

    later.finish();
    EXPECT_EQ(cancellation::registered_key_count(), keys_before + 1);
    EXPECT_TRUE(cancellation::cancel_operation(key));
    EXPECT_EQ(earlier.check(), kCancelled);

    earlier.finish();
    EXPECT_FALSE(cancellation::cancel_operation(key));
    EXPECT_EQ(cancellation::registered_key_count(), keys_before);
}

// Both flags start out false and so compare equal by value; ending the earlier request must
// remove only its own flag.
TEST(CancellationRegistry, EndingTheEarlierRequestKeepsTheLaterOneCancellable) {
    const std::string key = key_for("earlier-ends-first");
    const std::size_t keys_before = cancellation::registered_key_count();
    RequestThread earlier(key);
    RequestThread later(key);

    earlier.finish();
    EXPECT_EQ(cancellation::registered_key_count(), keys_before + 1);
    EXPECT_EQ(later.check(), kOk);
    EXPECT_TRUE(cancellation::cancel_operation(key));
    EXPECT_EQ(later.check(), kCancelled);

    later.finish();
    EXPECT_EQ(cancellation::registered_key_count(), keys_before);
}

TEST(CancellationRegistry, KeyIsGoneOnceItsRequestsHaveEnded) {
    const std::string key = key_for("ended");
    const std::string never_used = key_for("never-registered");
    const std::size_t keys_before = cancellation::registered_key_count();
    {
        RequestThread first(key);
        RequestThread second(key);
    }
    EXPECT_EQ(cancellation::registered_key_count(), keys_before);
    EXPECT_FALSE(cancellation::cancel_operation(key));
    EXPECT_FALSE(cancellation::cancel_operation(never_used));
    // A lookup that found nothing must not have left an entry behind.
    EXPECT_EQ(cancellation::registered_key_count(), keys_before);
}

TEST(CancellationRegistry, EmptyStringIsAKeyAndNoKeyIsNotRegistered) {
    const std::size_t keys_before = cancellation::registered_key_count();
    {
        RequestThread keyless(std::nullopt);
        EXPECT_EQ(cancellation::registered_key_count(), keys_before);
    }
    // The empty key cannot carry this file's prefix; only its own request is looked at.
    RequestThread empty_key(std::string{});
    EXPECT_TRUE(cancellation::cancel_operation(""));
    EXPECT_EQ(empty_key.check(), kCancelled);
}

TEST(CancellationCheck, SucceedsOnThreadsThatServeNoRequest) {
    const std::string key = key_for("busy-elsewhere");
    EXPECT_EQ(check(), kOk);

    RequestThread request(key);
    ASSERT_TRUE(cancellation::cancel_operation(key));
    ASSERT_EQ(request.check(), kCancelled);

    // Another thread's cancelled request is invisible here and on a fresh thread.
    EXPECT_EQ(check(), kOk);
    std::string on_fresh_thread;
    std::thread([&] { on_fresh_thread = check(); }).join();
    EXPECT_EQ(on_fresh_thread, kOk);

    // A thread whose request has ended is back outside requests.
    request.finish();
    {
        auto guard = cancellation::register_operation(key, std::nullopt);
        ASSERT_TRUE(cancellation::cancel_operation(key));
        ASSERT_EQ(check(), kCancelled);
    }
    EXPECT_EQ(check(), kOk);
}

// A cancel that lands after registration but before anything has checked is seen by the first
// check, so the work never starts.
TEST(CancellationCheck, CancelBeforeTheFirstCheckIsSeenByIt) {
    const std::string key = key_for("early-cancel");
    auto guard = cancellation::register_operation(key, std::nullopt);
    ASSERT_TRUE(cancellation::cancel_operation(key));
    EXPECT_EQ(check(), kCancelled);
    EXPECT_EQ(check(), kCancelled) << "nothing clears the flag";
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto guard = cancellation::register_operation(std::nullopt, c.timeout_ms);
        EXPECT_EQ(check(), kOk);
        outlive_short_deadline();
        EXPECT_EQ(check(), kOk);
    }
}

TEST(CancellationDeadline, FirstCheckAfterTheDeadlineTimesOutLaterOnesAreCancelled) {
    const std::string key = key_for("deadline");
    auto guard = cancellation::register_operation(key, 1);
    outlive_short_deadline();
    EXPECT_EQ(check(), kTimedOut);
    EXPECT_EQ(check(), kCancelled);
    // The expiry set the flag for good; a cancel afterwards still finds the running request
    // but changes nothing.
    EXPECT_TRUE(cancellation::cancel_operation(key));
    EXPECT_EQ(check(), kCancelled);
}

TEST(CancellationDeadline, ChecksBeforeTheDeadlineSucceed) {
    auto guard = cancellation::register_operation(std::nullopt, 60'000);
    EXPECT_EQ(check(), kOk);
    EXPECT_EQ(check(), kOk);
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

TEST(CancellationScope, FreshScopeHidesAnOuterCancellationUntilItEnds) {
    const std::string key = key_for("outer-cancelled");
    auto guard = cancellation::register_operation(key, std::nullopt);
    ASSERT_TRUE(cancellation::cancel_operation(key));

    const std::string inside = cancellation::with_operation_deadline(2s, [] { return check(); });
    EXPECT_EQ(inside, kOk);
    EXPECT_EQ(check(), kCancelled);
}

TEST(CancellationScope, FreshScopeHidesAnOuterDeadlineUntilItEnds) {
    auto guard = cancellation::register_operation(std::nullopt, 1);
    outlive_short_deadline();
    EXPECT_EQ(cancellation::with_operation_deadline(2s, [] { return check(); }), kOk);
    // The scope did not consume the outer expiry: its first own check still reports it.
    EXPECT_EQ(check(), kTimedOut);
}

// The scope's flag is in no registry: a cancel during the step flags the outer request only.
TEST(CancellationScope, CancelDuringTheScopeReachesTheOuterRequestAfterwards) {
    const std::string key = key_for("cancel-during-scope");
    auto guard = cancellation::register_operation(key, std::nullopt);
    const std::string inside = cancellation::with_operation_deadline(2s, [&] {
        EXPECT_TRUE(cancellation::cancel_operation(key));
        return check();
    });
    EXPECT_EQ(inside, kOk);
    EXPECT_EQ(check(), kCancelled);
}

TEST(CancellationScope, ExpiredBudgetStaysInsideTheScope) {
    auto guard = cancellation::register_operation(std::nullopt, std::nullopt);
    const auto inside = cancellation::with_operation_deadline(1ms, [] {
        outlive_short_deadline();
        const std::string first = check();
        return first + " | " + check();
    });
    EXPECT_EQ(inside, std::string(kTimedOut) + " | " + kCancelled);
    EXPECT_EQ(check(), kOk) << "the budget's expiry must not flag the outer request";
}

TEST(CancellationScope, FreshScopeOutsideRequestsLeavesTheSlotEmpty) {
    const auto inside = cancellation::with_operation_deadline(1ms, [] {
        outlive_short_deadline();
        return check();
    });
    EXPECT_EQ(inside, kTimedOut);
    EXPECT_EQ(check(), kOk);
}

// Nested requests on one thread (a handler that dispatches another request) each see their
// own context, and each end puts back exactly the one before it.
TEST(CancellationScope, NestedRegistrationsRestoreInReverseOrder) {
    const std::string outer_key = key_for("nested-outer");
    const std::string middle_key = key_for("nested-middle");
    const std::string inner_key = key_for("nested-inner");
    {
        auto outer = cancellation::register_operation(outer_key, std::nullopt);
        ASSERT_TRUE(cancellation::cancel_operation(outer_key));
        {
            auto middle = cancellation::register_operation(middle_key, 1);
            outlive_short_deadline();
            {
                auto inner = cancellation::register_operation(inner_key, std::nullopt);
                EXPECT_EQ(check(), kOk);
                EXPECT_TRUE(cancellation::cancel_operation(inner_key));
                EXPECT_EQ(check(), kCancelled);
            }
            EXPECT_EQ(check(), kTimedOut) << "middle request's own deadline";
            EXPECT_FALSE(cancellation::cancel_operation(inner_key));
        }
        EXPECT_EQ(check(), kCancelled) << "outer request's own flag";
        EXPECT_FALSE(cancellation::cancel_operation(middle_key));
    }
    EXPECT_EQ(check(), kOk);
    EXPECT_FALSE(cancellation::cancel_operation(outer_key));
}

}  // namespace
}  // namespace ombly
