#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "diagnostics/core_events.h"
#include "diagnostics/helper_failures.h"
#include "diagnostics/remote_failure.h"
#include "runtime/core.h"

namespace ombly::diagnostics {
namespace {

int own_reports = 0;
void own_reporter(std::string_view, const FailureFields&) { ++own_reports; }

// Runs in a fresh process: the installation happens once per process, and other tests in
// this program may already have made cores.
void first_cores_of_a_process() {
    // The Git host set its own reporter before the first core was made.
    ASSERT_TRUE(git_host_failure_hook().set(&own_reporter));
    // The oldest core alive receives what the helper libraries report.
    Core receiver;
    std::vector<std::thread> more_cores;
    for (int i = 0; i < 8; ++i) more_cores.emplace_back([] { Core().handle(R"({"command":"core.ping"})"); });
    for (std::thread& thread : more_cores) thread.join();

    EXPECT_TRUE(agent_host_failure_hook().is_set());
    EXPECT_TRUE(ide_host_failure_hook().is_set());
    EXPECT_TRUE(remote_failure_hook().is_set());
    EXPECT_FALSE(remote_failure_hook().set(&own_reporter));

    git_host_failure_hook().report("vcs.host.cleanup_failed", {{"stage", json::Value("x")}});
    EXPECT_EQ(own_reports, 1);
    EXPECT_TRUE(receiver.core_events().drain().events.empty());

    remote_failure_hook().report("remote.client.operation_failed",
                                 {{"stage", json::Value("b")}, {"error", json::Value("Helper operation failed")},
                                  {"error_domain", json::Value("io")}, {"error_code", json::Value(5)},
                                  {"stage", json::Value("c")}});
    // A field the catalogue does not declare: not buffered, counted.
    remote_failure_hook().report("remote.client.operation_failed", {{"stage", json::Value("b")}, {"x", json::Value(1)}});
    const core_events::Drained drained = receiver.core_events().drain();
    ASSERT_EQ(drained.events.size(), 1u);
    EXPECT_EQ(drained.dropped, 1u);
    EXPECT_EQ(drained.events[0].channel, "remote");
    EXPECT_EQ(drained.events[0].level, LogLevel::Warn);
    const json::Object& fields = drained.events[0].fields;
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields.at_index(0).key, "error");  // sorted by key
    EXPECT_EQ(fields.at_index(3).value, json::Value("c"));  // the last value of a repeated key wins
}

TEST(HelperFailureHooks, AreInstalledOnceAndKeepAReporterAHelperSetItself) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            first_cores_of_a_process();
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

// Helper failures go to the oldest core alive, and nowhere once it has gone.
TEST(HelperFailureHooks, TheOldestCoreAliveReceivesFailures) {
    const FailureFields fields{{"stage", json::Value("s")},
                               {"error", json::Value("Helper operation failed")},
                               {"error_domain", json::Value("io")},
                               {"error_code", json::Value(5)}};
    auto older = std::make_unique<Core>();
    Core younger;
    report_helper_failure("remote.client.operation_failed", fields);
    EXPECT_EQ(older->core_events().drain().events.size(), 1u);
    EXPECT_TRUE(younger.core_events().drain().events.empty());
    older.reset();
    report_helper_failure("remote.client.operation_failed", fields);
    EXPECT_EQ(younger.core_events().drain().events.size(), 1u);
}

TEST(CoreEvents, RepeatsAndOverflowOnlyCountAsDropped) {
    core_events::EventBuffer events;
    json::Object fields;
    fields.insert("failure_code", json::Value("timeout"));
    EXPECT_TRUE(events.emit("remote.process.cleanup_failed", fields, std::nullopt).ok());
    EXPECT_TRUE(events.emit("remote.process.cleanup_failed", fields, std::nullopt).ok());
    core_events::Drained drained = events.drain();
    EXPECT_EQ(drained.events.size(), 1u);
    EXPECT_EQ(drained.dropped, 1u);
    EXPECT_EQ(events.drain().dropped, 0u);

    for (int i = 0; i < 300; ++i) {
        json::Object distinct;
        distinct.insert("failure_code", json::Value("code" + std::to_string(i)));
        ASSERT_TRUE(events.emit("remote.process.cleanup_failed", std::move(distinct), std::nullopt).ok());
    }
    drained = events.drain();
    EXPECT_EQ(drained.events.size(), core_events::kBufferLimit);
    EXPECT_EQ(drained.dropped, 300u - core_events::kBufferLimit);
}

TEST(CoreEvents, OnlyValidCoreEventsAreBuffered) {
    core_events::EventBuffer events;
    auto refused = events.emit("app.session.started", json::Object(), std::nullopt);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code, -32059);
    EXPECT_EQ(events.emit("no.such.event", json::Object(), std::nullopt).error().code, -32053);

    report_cleanup_failure(events, "app.session.started", "x");  // owned elsewhere: only counted
    report_cleanup_failure(events, "remote.process.cleanup_failed", "timeout");
    report_cleanup_failure(events, "app.workspace.scratch_cleanup_failed", "eacces");
    report_directory_skipped(events, "app.workspace.directory_skipped", "/opt/data/x", CoreErrorCode::PermissionDenied);
    report_core_error(events, "vcs.commit.cleanup_failed", "reference", CoreErrorCode::NotSupported);
    const core_events::Drained drained = events.drain();
    EXPECT_EQ(drained.dropped, 1u);
    ASSERT_EQ(drained.events.size(), 4u);
    EXPECT_EQ(drained.events[0].fields.size(), 1u);
    EXPECT_EQ(*drained.events[0].fields.find("failure_code"), json::Value("timeout"));
    EXPECT_EQ(*drained.events[1].fields.find("error_domain"), json::Value("io"));
    EXPECT_EQ(*drained.events[2].fields.find("path"), json::Value("<PATH>"));
    EXPECT_EQ(drained.events[2].channel, "app");
    EXPECT_EQ(*drained.events[3].fields.find("error_code"), json::Value("not_supported"));
    EXPECT_EQ(drained.events[3].channel, "vcs");
    EXPECT_FALSE(drained.events[3].op.has_value());
}

TEST(RemoteFailures, ProtocolCodeTokens) {
    EXPECT_EQ(protocol_code_token(RemoteFailureKind::Timeout), "timeout");
    EXPECT_EQ(protocol_code_token(RemoteFailureKind::Remote, "PERMISSION_DENIED"), "remote_permission_denied");
}

}  // namespace
}  // namespace ombly::diagnostics
