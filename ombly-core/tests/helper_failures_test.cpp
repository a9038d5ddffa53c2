#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "diagnostics/core_events.h"
#include "diagnostics/helper_failures.h"
#include "runtime/core_entry.h"

namespace ombly::diagnostics {
namespace {

int own_reports = 0;
void own_reporter(std::string_view, const FailureFields&) { ++own_reports; }

// Runs in a fresh process: the installation happens once per process, and other tests in
// this program may already have entered the core.
void first_entry_of_a_process() {
    // The Git host set its own reporter before the core was first entered.
    ASSERT_TRUE(git_host_failure_hook().set(&own_reporter));
    std::vector<std::thread> first_requests;
    for (int i = 0; i < 8; ++i) first_requests.emplace_back([] { handle_core_request(R"({"command":"core.ping"})"); });
    for (std::thread& thread : first_requests) thread.join();

    EXPECT_TRUE(agent_host_failure_hook().is_set());
    EXPECT_TRUE(ide_host_failure_hook().is_set());
    EXPECT_TRUE(remote_failure_hook().is_set());
    EXPECT_FALSE(remote_failure_hook().set(&own_reporter));

    core_events::drain();
    git_host_failure_hook().report("vcs.host.cleanup_failed", {{"stage", json::Value("x")}});
    EXPECT_EQ(own_reports, 1);
    EXPECT_TRUE(core_events::drain().events.empty());

    remote_failure_hook().report("remote.helper.failed", {{"stage", json::Value("b")}, {"error", json::Value("e")},
                                                          {"stage", json::Value("c")}});
    const core_events::Drained drained = core_events::drain();
    ASSERT_EQ(drained.events.size(), 1u);
    const json::Object& fields = drained.events[0].fields;
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields.at_index(0).key, "error");  // sorted by key
    EXPECT_EQ(fields.at_index(1).value, json::Value("c"));  // the last value of a repeated key wins
}

TEST(HelperFailureHooks, AreInstalledOnceAndKeepAReporterAHelperSetItself) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            first_entry_of_a_process();
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(CoreEvents, RepeatsAndOverflowOnlyCountAsDropped) {
    core_events::drain();
    json::Object fields;
    fields.insert("failure_code", json::Value("timeout"));
    EXPECT_TRUE(core_events::emit("remote.process.cleanup_failed", fields, std::nullopt));
    EXPECT_TRUE(core_events::emit("remote.process.cleanup_failed", fields, std::nullopt));
    core_events::Drained drained = core_events::drain();
    EXPECT_EQ(drained.events.size(), 1u);
    EXPECT_EQ(drained.dropped, 1u);
    EXPECT_EQ(core_events::drain().dropped, 0u);

    for (int i = 0; i < 300; ++i) {
        json::Object distinct;
        distinct.insert("n", json::Value(i));
        core_events::emit("remote.process.cleanup_failed", std::move(distinct), std::nullopt);
    }
    drained = core_events::drain();
    EXPECT_EQ(drained.events.size(), core_events::kBufferLimit);
    EXPECT_EQ(drained.dropped, 300u - core_events::kBufferLimit);
}

}  // namespace
}  // namespace ombly::diagnostics
