// Pre-launch steps with real children: output order, time limit, withdrawal and start failures.
#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "git_host/prelaunch_step.h"

namespace ombly::run {
namespace {

using namespace std::chrono_literals;

PrelaunchStep shell(std::string script) { return PrelaunchStep{"/bin/sh", {"-c", std::move(script)}, "/", {}, {}, 600s}; }

TEST(PrelaunchStep, OutputThenErrorsAndTheExitCode) {
    PrelaunchStep step = shell("printf 'out:%s ' \"$STEP_VALUE\"; printf err >&2; exit 2");
    step.environment["STEP_VALUE"] = "v";
    const auto result = prelaunch_step_task(step);
    EXPECT_EQ(result.output, "out:v err");
    EXPECT_EQ(result.exit_code, 2);
}

TEST(PrelaunchStep, TheTimeLimitStopsTheStep) {
    PrelaunchStep step = shell("echo started; sleep 30");
    step.time_limit = 1s;
    const auto result = prelaunch_step_task(step);
    EXPECT_EQ(result.output, "started\n\nPre-launch step timed out after 1 seconds.\n");
    EXPECT_FALSE(result.exit_code);
}

TEST(PrelaunchStep, AWithdrawnExecutionIsCancelled) {
    std::atomic<bool> registered{true};
    PrelaunchStep step = shell("sleep 30");
    step.still_registered = [&] { return registered.load(); };
    std::thread withdraw([&] {
        std::this_thread::sleep_for(100ms);
        registered = false;
    });
    const auto result = prelaunch_step_task(step);
    withdraw.join();
    EXPECT_EQ(result.output, "\nPre-launch step failed: Cancelled\n");
    EXPECT_FALSE(result.exit_code);
}

TEST(PrelaunchStep, AProgramThatCannotStart) {
    const auto result = prelaunch_step_task(PrelaunchStep{"/nonexistent/build", {}, "/", {}, {}, 600s});
    EXPECT_EQ(result.output.rfind("\nPre-launch step failed: Start (code 2, kind NotFound", 0), 0u);
    EXPECT_FALSE(result.exit_code);
}

TEST(PrelaunchStep, OutputThatIsNotUtf8IsDecodedAsLatin1) {
    const auto result = prelaunch_step_task(shell("printf 'caf\\351'"));
    EXPECT_EQ(result.output, "caf\xC3\xA9");
}

}  // namespace
}  // namespace ombly::run
