// The worker pools under the async runtime: queued work always finishes, late work is refused
// in a way its submitter can see.
#include "platform/gui/task_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace ombly::gui {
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

}  // namespace
}  // namespace ombly::gui
