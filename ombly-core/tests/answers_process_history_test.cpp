#include <gtest/gtest.h>

#include <string>

#include "codec/codec.h"
#include "local_history/history_responses.h"
#include "json/reader.h"
#include "json/writer.h"
#include "process/lifecycle_responses.h"

namespace ombly {
namespace {

std::string text(const json::Value& value) {
    auto written = json::write(value);
    EXPECT_TRUE(written.ok());
    return written.ok() ? *written : std::string();
}

constexpr const char* kDefaultSettings =
    R"({"terminalOnQuit":"confirmEach","confirmTerminalTabClose":true,"agentTasks":"confirmEach",)"
    R"("backgroundResources":"ask","runServicesOnExit":"ask","rememberedChoices":{},"startupSweep":"ask",)"
    R"("gracefulStopSeconds":5})";

TEST(AnswersProcess, InventoryWithoutPlanAndWithNullOwners) {
    EXPECT_EQ(text(encode_process_inventory({})), R"({"items":[],"plan":null})");
    InventoryItem item{.id = "run-1", .category = ProcessCategory::BackgroundService, .kind = ProcessKind::Daemon,
                       .detached = true, .name = "db", .detail = "postgres", .root_process_id = -1,
                       .started_at = 18446744073709551615ull, .processes = {{42, 7}}};
    ProcessLifecyclePlan plan{60000, {{"run-1", ProcessKind::Daemon, ProcessPolicy::AskOnExit,
                                       SettleAction::ConfirmStop, "Background resource"}}};
    EXPECT_EQ(text(encode_process_inventory({{item}, plan})),
              R"({"items":[{"id":"run-1","category":"backgroundService","kind":"daemon","detached":true,"name":"db",)"
              R"("detail":"postgres","rootProcessId":-1,"startedAt":18446744073709551615,"agentName":null,"workspace":null,)"
              R"("workingDirectory":null,"processes":[{"processId":42,"startTime":7}]}],"plan":{"gracefulStopMilliseconds":60000,)"
              R"("decisions":[{"id":"run-1","kind":"daemon","policy":"askOnExit","action":"confirmStop","reason":"Background resource"}]}})");
    EXPECT_EQ(text(encode_process_lifecycle_plan({1000, {}})), R"({"gracefulStopMilliseconds":1000,"decisions":[]})");
}

TEST(AnswersProcess, SettlementWritesSortedRememberedChoices) {
    EXPECT_EQ(text(encode_process_lifecycle_settlement({})),
              std::string(R"({"terminate":[],"keep":[],"settings":)") + kDefaultSettings + "}");
    ProcessSettlement settled{.terminate = {"a"}, .keep = {"b"}};
    settled.settings.remembered_choices = {{"zeta", TerminationChoice::Keep}, {"Alpha", TerminationChoice::Terminate}};
    settled.settings.startup_sweep = ExitChoice::Terminate;
    settled.settings.graceful_stop_seconds = 0;
    EXPECT_EQ(text(encode_process_lifecycle_settlement(settled)),
              R"({"terminate":["a"],"keep":["b"],"settings":{"terminalOnQuit":"confirmEach","confirmTerminalTabClose":true,)"
              R"("agentTasks":"confirmEach","backgroundResources":"ask","runServicesOnExit":"ask",)"
              R"("rememberedChoices":{"Alpha":"terminate","zeta":"keep"},"startupSweep":"terminate","gracefulStopSeconds":0}})");
}

TEST(AnswersProcess, TerminationSettingsReadBackWithDefaults) {
    auto empty = codec::decode<TerminationSettings>(*json::parse("{}"));
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(*empty, TerminationSettings{});
    auto some = codec::decode<TerminationSettings>(*json::parse(R"({"agentTasks":"keep","unknown":1,"gracefulStopSeconds":600})"));
    ASSERT_TRUE(some.ok());
    EXPECT_EQ(some->agent_tasks, AgentTaskChoice::Keep);
    EXPECT_EQ(some->graceful_stop_seconds, 600u);
    auto from_array = codec::decode<TerminationSettings>(*json::parse(R"(["terminate",false])"));
    ASSERT_TRUE(from_array.ok());
    EXPECT_EQ(from_array->terminal_on_quit, TerminalQuitChoice::Terminate);
    EXPECT_FALSE(from_array->confirm_terminal_tab_close);
    EXPECT_EQ(from_array->graceful_stop_seconds, 5u);
    EXPECT_TRUE(codec::decode<TerminationSettings>(*json::parse("[]")).ok());
    EXPECT_FALSE(codec::decode<TerminationSettings>(*json::parse(R"(["confirmEach",true,"confirmEach","ask","ask",{},"ask",5,null])")).ok());
    EXPECT_FALSE(codec::decode<TerminationSettings>(*json::parse(R"({"confirmTerminalTabClose":null})")).ok());
    EXPECT_FALSE(codec::decode<TerminationSettings>(*json::parse(R"({"rememberedChoices":{"a":"ask"}})")).ok());
    EXPECT_FALSE(codec::decode<TerminationSettings>(*json::parse(R"({"gracefulStopSeconds":4294967296})")).ok());
    auto bad = codec::decode<TerminationSettings>(*json::parse(R"({"startupSweep":"keep"})"));
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error().description, "unknown variant `keep`, expected `ask` or `terminate`");
}

TEST(AnswersHistory, UsageEntriesAndPreviews) {
    EXPECT_EQ(text(local_history::encode_history_usage(0, 1073741824)), R"({"usedBytes":0,"limitBytes":1073741824})");
    EXPECT_EQ(text(local_history::encode_history_entries({})), R"({"entries":[]})");
    local_history::HistoryEntry entry{"e1", -1, "src/A.java", "save", "/h/e1", 12, std::nullopt};
    EXPECT_EQ(text(local_history::encode_history_entry(entry)),
              R"({"id":"e1","timestamp":-1,"relativePath":"src/A.java","reason":"save","contentPath":"/h/e1","byteCount":12,"label":null})");
    entry.label = "before refactor";
    EXPECT_EQ(text(local_history::encode_history_entries({entry})),
              R"({"entries":[{"id":"e1","timestamp":-1,"relativePath":"src/A.java","reason":"save","contentPath":"/h/e1",)"
              R"("byteCount":12,"label":"before refactor"}]})");
}

TEST(AnswersHistory, IgnorePreviewMatches) {
    EXPECT_EQ(text(local_history::encode_history_ignore_preview({})),
              R"({"regexErrors":[],"builtInIgnorePatterns":[],"matched":null,"gitIgnored":null})");
    struct Case {
        local_history::HistoryIgnoreMatch match;
        const char* matched;
    };
    const Case cases[] = {
        {local_history::ignore_match::Hidden{}, R"({"kind":"hidden"})"},
        {local_history::ignore_match::Pattern{"*.class"}, R"({"kind":"pattern","pattern":"*.class"})"},
        {local_history::ignore_match::Regex{2}, R"({"kind":"regex","index":2})"},
    };
    for (const Case& c : cases) {
        local_history::HistoryIgnorePreview preview{{{1, "unclosed group"}}, {"node_modules"}, c.match, false};
        EXPECT_EQ(text(local_history::encode_history_ignore_preview(preview)),
                  std::string(R"({"regexErrors":[{"index":1,"message":"unclosed group"}],"builtInIgnorePatterns":["node_modules"],)"
                              R"("matched":)") + c.matched + R"(,"gitIgnored":false})");
    }
}

}  // namespace
}  // namespace ombly
