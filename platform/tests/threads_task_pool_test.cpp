// The worker pools: queued work always finishes, late work is refused in a way its submitter
// can see.
#include "platform/threads/task_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <chrono>
#include <thread>

namespace ombly::platform {
namespace {

TEST(TaskPool, ShutdownFinishesQueuedWorkAndRefusesLaterWork) {
    std::atomic<int> done{0};
    TaskPool pool("test-pool", 2);
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(pool.submit([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ++done;
        }));
    }
    pool.shutdown();
    EXPECT_EQ(done.load(), 50);
    bool ran = false;
    EXPECT_FALSE(pool.submit([&] { ran = true; }));
    pool.shutdown();  // a second shutdown is harmless
    EXPECT_FALSE(ran);
}

TEST(TaskPool, AThrowingTaskDoesNotStopThePool) {
    std::atomic<int> done{0};
    TaskPool pool("test-pool", 1);
    ASSERT_TRUE(pool.submit([] { throw std::runtime_error("boom"); }));
    ASSERT_TRUE(pool.submit([&] { ++done; }));
    pool.shutdown();
    EXPECT_EQ(done.load(), 1);
}

// Long tasks hold the eager worker; queued work still runs, on workers started for it, and
// never on more than the most the pool may have.
TEST(TaskPool, LongTasksGetMoreWorkersUpToTheMost) {
    std::mutex mutex;
    std::condition_variable changed;
    int running = 0;
    int most_running = 0;
    bool released = false;
    TaskPool pool("test-pool", 1, 3);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(pool.submit([&] {
            std::unique_lock lock(mutex);
            most_running = std::max(most_running, ++running);
            changed.notify_all();
            changed.wait(lock, [&] { return released; });
            --running;
        }));
    }
    {
        std::unique_lock lock(mutex);
        EXPECT_TRUE(changed.wait_for(lock, std::chrono::seconds(30), [&] { return running == 3; }))
            << "running: " << running;
        released = true;
        changed.notify_all();
    }
    pool.shutdown();
    EXPECT_EQ(most_running, 3);
    EXPECT_EQ(running, 0);
}

// A worker busy with a task takes no other work until it ends: work submitted meanwhile runs on
// another eager worker at once, however the two submissions and the first worker interleave.
TEST(TaskPool, WorkSubmittedWhileTheOnlyWorkerIsBusyRunsOnAnother) {
    for (int round = 0; round < 200; ++round) {
        std::mutex mutex;
        std::condition_variable changed;
        bool long_started = false;
        bool quick_done = false;
        bool released = false;
        TaskPool pool("test-pool", 2, 2);
        ASSERT_TRUE(pool.submit([&] {
            std::unique_lock lock(mutex);
            long_started = true;
            changed.notify_all();
            changed.wait(lock, [&] { return released; });
        }));
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return long_started; });
        }
        ASSERT_TRUE(pool.submit([&] {
            const std::lock_guard lock(mutex);
            quick_done = true;
            changed.notify_all();
        }));
        std::unique_lock lock(mutex);
        const bool ran = changed.wait_for(lock, std::chrono::seconds(30), [&] { return quick_done; });
        released = true;
        changed.notify_all();
        lock.unlock();
        ASSERT_TRUE(ran) << "round " << round << ": the second task waited for the first";
    }
}

}  // namespace
}  // namespace ombly::platform
