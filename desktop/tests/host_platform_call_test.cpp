// Platform method calls: envelopes, reply interpretation, event relay and the commit-selection
// reservation table.
#include <gtest/gtest.h>

#include <vector>

#include "host/commit_selection_reservations.h"
#include "host/execution_event_relay.h"
#include "host/platform_call_plan.h"
#include "json/reader.h"
#include "json/writer.h"

namespace ombly::desktop {
namespace {

json::Value parse(const char* text) { return json::parse(text).value(); }

TEST(PlatformCallPlan, GeneratesIdsOnlyWhenTheUiSentNone) {
    const std::string first = platform_operation_id(parse("{}"));
    const std::string second = platform_operation_id(parse(R"({"operationId":""})"));
    ASSERT_EQ(first.rfind("windows-", 0), 0u);
    EXPECT_EQ(std::stoull(second.substr(8)), std::stoull(first.substr(8)) + 1);
    EXPECT_EQ(platform_operation_id(parse(R"({"operationId":"op-7"})")), "op-7");
}

TEST(PlatformCallPlan, ChoosesInteractivityAndTimeout) {
    struct Case {
        const char* method;
        const char* args;
        const char* git_execution;  // "" when not passed
        bool git_channel;
        const char* envelope;
    };
    const Case cases[] = {
        {"git_fetch", R"({"operationId":"a"})", "", true,
         R"({"id":"a","operationId":"a","gitExecution":{"interactive":true},"command":"git.write","payload":{"operation":"fetch"},"timeoutMilliseconds":900000})"},
        {"git_fetch", R"({"operationId":"a"})", "", false,
         R"({"id":"a","operationId":"a","gitExecution":{"interactive":false},"command":"git.write","payload":{"operation":"fetch"},"timeoutMilliseconds":900000})"},
        {"git_status", R"({"operationId":"b","repoPath":"/r"})", R"({"executable":"g"})", true,
         R"({"id":"b","operationId":"b","gitExecution":{"executable":"g","interactive":false},"command":"git.status","payload":{"root":"/r"},"timeoutMilliseconds":30000})"},
        {"git.authRespond", R"({"operationId":"c"})", R"({"executable":"g"})", true,
         R"({"id":"c","operationId":"c","gitExecution":{"interactive":false},"command":"git.authRespond","payload":{},"timeoutMilliseconds":30000})"},
        {"agent.install", R"({"operationId":"d"})", "7", false,
         R"({"id":"d","operationId":"d","gitExecution":7,"command":"agent.install","payload":{"operationId":"d"}})"},
    };
    for (const Case& c : cases) {
        std::optional<json::Value> execution;
        if (*c.git_execution) execution = parse(c.git_execution);
        auto plan = plan_platform_call(c.method, parse(c.args), execution, c.git_channel);
        ASSERT_TRUE(plan) << c.method;
        EXPECT_EQ(plan->envelope, c.envelope) << c.method;
    }
    auto refused = plan_platform_call("git_merge", parse("{}"), std::nullopt, false);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "Windows platform command requires branchName");
}

TEST(PlatformCallPlan, FlagsFollowTheMethod) {
    auto rewrite = plan_platform_call("git.write", parse(R"({"operation":"squashCommits","expectedState":{}})"),
                                      std::nullopt, false);
    EXPECT_TRUE(rewrite->flags.history_rewrite);
    EXPECT_TRUE(plan_platform_call("git_pull", parse(R"({"autoStash":true})"), std::nullopt, false)->flags.auto_stash_pull);
    EXPECT_FALSE(plan_platform_call("git.changelists", parse("{}"), std::nullopt, false)->flags.relay_git_events);
    EXPECT_TRUE(plan_platform_call("git_status", parse("{}"), std::nullopt, false)->flags.relay_git_events);
    EXPECT_EQ(platform_log_level("git.prepareCommitSelection"), "info");
    EXPECT_EQ(platform_log_level("git.status"), "debug");
}

TEST(PlatformReply, InterpretsFailuresAndHiddenGitFailures) {
    struct Case {
        const char* method;
        bool history_rewrite;
        bool auto_stash;
        const char* reply;
        bool ok;
        const char* expected;  // the result JSON or the error text
    };
    const Case cases[] = {
        {"git_status", false, false, R"({"ok":false,"error":{"message":"boom","details":" \n "}})", false, "boom"},
        {"git_status", false, false, R"({"ok":false,"error":{"message":"boom","details":"  x"}})", false, "boom: x"},
        {"git_status", false, false, R"({"ok":false,"error":{}})", false, "Shared core operation failed"},
        {"git_status", false, false, "[1]", false, "Shared core operation failed"},
        {"git.write", true, false, R"({"ok":false,"error":{"code":"c"}})", true,
         R"({"exitCode":-1,"operationError":{"code":"c"},"warnings":[]})"},
        {"lsp.applyTextEdits", false, false, R"({"ok":false})", true, R"({"editError":null})"},
        {"ideHost.control", false, false, R"({"ok":true})", true, "null"},
        {"git_status", false, false, R"({"ok":true,"data":{"exitCode":0,"output":"x"}})", true,
         R"({"exitCode":0,"output":"x"})"},
        {"git_status", false, false, R"({"ok":true,"data":{"exitCode":128,"output":" \n fatal: x \n"}})", false,
         "fatal: x"},
        {"git_status", false, false, R"({"ok":true,"data":{"exitCode":1.5}})", true, R"({"exitCode":1.5})"},
        {"git_status", false, false, R"({"ok":true,"data":{"operationError":{"message":" ","details":"d"}}})", false,
         "Git operation failed: d"},
        {"git_pull", false, false, R"({"ok":true,"data":{"stashRestore":{"conflictedPaths":["a.txt",3,"b.txt"]}}})",
         false, "Git stash restore has conflicts: a.txt, b.txt"},
        {"git_pull", false, false, R"({"ok":true,"data":{"stashRestore":{"conflictedPaths":[]}}})", false,
         "Git stash restore has conflicts"},
        {"git_pull", false, true, R"({"ok":true,"data":{"stashRestore":{}}})", true, R"({"stashRestore":{}})"},
    };
    for (const Case& c : cases) {
        PlatformCallFlags flags;
        flags.history_rewrite = c.history_rewrite;
        flags.auto_stash_pull = c.auto_stash;
        auto result = interpret_platform_reply(c.method, flags, parse(c.reply));
        ASSERT_EQ(static_cast<bool>(result), c.ok) << c.reply;
        EXPECT_EQ(c.ok ? json::write(*result).value() : result.error(), c.expected) << c.reply;
    }
}

TEST(ExecutionEventRelay, SplitsAgentProgressFromGitEventsAndStopsAClosedChannel) {
    std::vector<std::string> git_seen;
    int agent_sends = 0;
    SharedExecutionEventRelay git_only(std::nullopt, ChannelSend([&](const std::string& text) {
                                           git_seen.push_back(text);
                                           return git_seen.size() < 2;
                                       }));
    git_only.relay(R"({"kind":"agentInstallProgress"})");  // no agent channel: dropped
    git_only.relay(R"({"type":"requestStarted", "operationId":"a"})");
    ::testing::internal::CaptureStderr();
    git_only.relay("not json");
    git_only.relay(R"({"type":"gitCommand"})");  // the page is gone after this one
    git_only.relay(R"({"type":"requestFinished"})");
    const std::string errors = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(git_seen.size(), 2u);
    EXPECT_EQ(git_seen[0], R"({"type":"requestStarted","operationId":"a"})");
    EXPECT_NE(errors.find("Invalid shared execution event: "), std::string::npos);
    EXPECT_NE(errors.find("Shared execution event receiver closed: "), std::string::npos);

    SharedExecutionEventRelay agent_only(ChannelSend([&](const std::string&) { return ++agent_sends > 0; }), std::nullopt);
    agent_only.relay(R"({"kind":"agentInstallProgress"})");
    agent_only.relay(R"({"type":"requestStarted"})");
    EXPECT_EQ(agent_sends, 1);
}

TEST(CommitSelectionReservations, EnforcesLimitsAndOwnership) {
    CommitSelectionReservations table;
    EXPECT_TRUE(table.reserve("op", "workspace-1"));
    EXPECT_FALSE(table.reserve("op", "workspace-1"));
    EXPECT_FALSE(table.reserve("op", "workspace-2"));
    EXPECT_TRUE(table.reserve(std::string(128, 'a'), "w"));
    EXPECT_FALSE(table.reserve(std::string(129, 'a'), "w"));
    EXPECT_FALSE(table.reserve("", "w"));
    EXPECT_FALSE(table.reserve("x", ""));

    table.release("op", "workspace-2");  // another window's: stays
    EXPECT_FALSE(table.consume("op", "workspace-2"));
    auto flag = table.consume("op", "workspace-1");
    ASSERT_TRUE(flag);
    EXPECT_FALSE(table.consume("op", "workspace-1"));  // in use
    table.release("op", "workspace-1");                // in use: stays
    EXPECT_TRUE(table.mark_cancelled("op"));
    EXPECT_TRUE((*flag)->load());
    table.remove("op");
    EXPECT_FALSE(table.mark_cancelled("op"));

    for (int i = 0; table.size() < CommitSelectionReservations::kMaxEntries; ++i)
        ASSERT_TRUE(table.reserve("fill-" + std::to_string(i), "w"));
    EXPECT_FALSE(table.reserve("one-more", "w"));
    table.release("fill-0", "w");
    EXPECT_TRUE(table.reserve("one-more", "w"));
}

TEST(CommitSelectionReservations, ClosingAWindowDropsIdleEntriesAndNamesRunningOnes) {
    CommitSelectionReservations table;
    ASSERT_TRUE(table.reserve("idle", "workspace-1"));
    ASSERT_TRUE(table.reserve("busy", "workspace-1"));
    ASSERT_TRUE(table.reserve("other", "workspace-2"));
    auto flag = table.consume("busy", "workspace-1");
    EXPECT_EQ(table.close_window("workspace-1"), std::vector<std::string>{"busy"});
    EXPECT_TRUE((*flag)->load());
    EXPECT_TRUE(table.reserve("idle", "workspace-2"));
    EXPECT_FALSE(table.reserve("busy", "workspace-2"));
    EXPECT_EQ(table.size(), 3u);
}

}  // namespace
}  // namespace ombly::desktop
