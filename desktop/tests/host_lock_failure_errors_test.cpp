// Marked locks as command errors, and the fixed failure texts of two plugin commands.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>

#include "host/lock_failure_errors.h"
#include "host/marked_mutex.h"
#include "host/plugin_failure_texts.h"

namespace ombly::desktop {
namespace {

// A thread that fails while it holds the mutex, the way a command's holder would.
void fail_while_holding(MarkedMutex& mutex) {
    std::thread([&] {
        try {
            auto guard = mutex.lock();
            throw std::runtime_error("holder failed");
        } catch (const std::runtime_error&) {
        }
    }).join();
}

TEST(HostLockFailureErrors, AHolderThatFailsMarksTheMutex) {
    MarkedMutex mutex;
    { EXPECT_TRUE(mutex.lock().ok()); }
    {
        auto locked = mutex.lock();
        ASSERT_TRUE(locked.ok());
        try {
            throw std::runtime_error("caught before the guard ends");
        } catch (const std::runtime_error&) {
        }
    }
    EXPECT_TRUE(mutex.lock().ok()) << "an exception handled inside the hold is no failure of the holder";
    {
        auto locked = mutex.lock();
        locked->mark_failed();
    }
    EXPECT_FALSE(mutex.lock().ok());
}

TEST(HostLockFailureErrors, MarkedLocksAnswerTheCommandsErrorAndAreReleased) {
    using Lock = Result<MarkedMutex::Guard, std::string> (*)(MarkedMutex::Locked);
    const std::pair<Lock, std::string> helpers[] = {
        {lock_install_state, "Install state unavailable"},
        {lock_ai_commit_requests, "AI_COMMIT_INTERNAL_ERROR"},
    };
    for (const auto& [helper, text] : helpers) {
        MarkedMutex mutex;
        EXPECT_TRUE(helper(mutex.lock()).ok());
        fail_while_holding(mutex);
        for (int round = 0; round < 2; ++round) {  // released each time, so the second does not block
            auto locked = helper(mutex.lock());
            ASSERT_FALSE(locked.ok());
            EXPECT_EQ(locked.error(), text);
        }
        // Another thread is not kept waiting either.
        bool reached = false;
        std::thread([&] { reached = !mutex.lock().ok(); }).join();
        EXPECT_TRUE(reached);
    }
}

TEST(HostLockFailureErrors, GoodLocksAreHeldUntilTheGuardEnds) {
    MarkedMutex mutex;
    auto guard = lock_install_state(mutex.lock());
    ASSERT_TRUE(guard.ok());
    bool other_finished = false;
    std::thread other([&] {
        auto second = lock_ai_commit_requests(mutex.lock());
        other_finished = second.ok();
    });
    { auto released = std::move(guard).value(); }
    other.join();
    EXPECT_TRUE(other_finished);
}

TEST(HostLockFailureErrors, PluginCommandFailureTexts) {
    struct Window {
        int id = 0;
    };
    auto opened = web_window_open_error(Result<Window, std::string>(Window{3}));
    ASSERT_TRUE(opened.ok());
    EXPECT_EQ(opened->id, 3);
    auto refused = web_window_open_error(Result<Window, std::string>(fail(std::string("no display"))));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "web window could not open: no display");

    auto valid = field_error_message(Result<int, FieldError>(7));
    ASSERT_TRUE(valid.ok());
    EXPECT_EQ(*valid, 7);
    auto invalid = field_error_message(Result<int, FieldError>(
        fail(FieldError::make("plugin.manifest.invalid", "contributes.languages[0].id", "Language id must not be empty"))));
    ASSERT_FALSE(invalid.ok());
    EXPECT_EQ(invalid.error(), "Language id must not be empty");
}

}  // namespace
}  // namespace ombly::desktop
