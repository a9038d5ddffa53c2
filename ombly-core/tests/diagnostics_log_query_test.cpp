#include <gtest/gtest.h>

#include <string>

#include "core_fixture.h"
#include "diagnostics/format.h"
#include "diagnostics/log_query.h"
#include "runtime/core_entry.h"

namespace ombly::diagnostics {
namespace {

TEST(QueryLogs, OrdersByTimeSessionAndSequence) {
    LogQueryRequest request;
    request.sources.push_back({"app",
                               "2024-05-01T10:00:00Z INFO [session=b] one sequence=2\n"
                               "\n"
                               "2024-05-01T10:00:00Z INFO [session=a] two sequence=9\r\n"
                               "2024-05-01T10:00:00Z INFO [session=a] three sequence=3\n"
                               "no time here"});
    LogQueryResponse response = query_logs(request);
    EXPECT_EQ(response.matched_lines, 5u);
    EXPECT_EQ(response.content,
              "\nno time here\n"
              "2024-05-01T10:00:00Z INFO [session=a] three sequence=3\n"
              "2024-05-01T10:00:00Z INFO [session=a] two sequence=9\n"
              "2024-05-01T10:00:00Z INFO [session=b] one sequence=2");
    EXPECT_FALSE(response.truncated);
}

TEST(QueryLogs, FiltersAndLimit) {
    LogQueryRequest request;
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "2024-05-01T10:00:00Z WARNING line " + std::to_string(i) + "\n";
    text += "2024-05-01T09:00:00Z info Hello\n2024-05-01T11:00:00Z Fatal HELLO [session=S]\nsingle\n";
    request.sources.push_back({"app", text});
    request.sources.push_back({"git", "2024-05-01T11:00:00Z ERROR hello\n"});
    LogQueryResponse all = query_logs(request);
    EXPECT_EQ(all.matched_lines, 3004u);
    EXPECT_TRUE(all.truncated);
    request.minimum_level = "warn";
    request.category = "app";
    request.search = "HeLLo";
    LogQueryResponse filtered = query_logs(request);
    EXPECT_EQ(filtered.content, "2024-05-01T11:00:00Z Fatal HELLO [session=S]");
    request.search.reset();
    request.session_id = "s";
    EXPECT_EQ(query_logs(request).matched_lines, 0u);
    request.session_id.reset();
    request.since = "not a time";
    request.limit = 0;
    LogQueryResponse newest = query_logs(request);
    EXPECT_EQ(newest.content, "2024-05-01T11:00:00Z Fatal HELLO [session=S]");
    request.since = "2024-05-01T10:30:00+00:00";
    EXPECT_EQ(query_logs(request).matched_lines, 1u);
}

const std::string kLine = "2024-05-01T10:00:00.000Z INFO seq=1 event=a.b msg=\"say ```` hi\" k=v";

TEST(FormatLogRecords, MarkdownFenceAndEnvironment) {
    FormatLogRecordsRequest request{{kLine}, LogRecordsFormat::Markdown,
                                    LogRecordsEnvironment{"1.0", "Debian \"12\"", "x86_64", {"p1", "p2"}}};
    EXPECT_EQ(*format_log_records(request), "**Ombly** \xC2\xB7 \"1.0\" \xC2\xB7 \"Debian \\\"12\\\"\" \xC2\xB7 \"x86_64\"\n\n"
                                           "Plugins: [\"p1\",\"p2\"]\n\n`````ndjson\n" + kLine + "\n`````\n");
    request.lines.clear();
    request.environment.reset();
    EXPECT_EQ(*format_log_records(request), "**Ombly**\n\n```ndjson\n```\n");
}

TEST(FormatLogRecords, JsonShapes) {
    FormatLogRecordsRequest request{{kLine}, LogRecordsFormat::Json, std::nullopt};
    EXPECT_EQ(*format_log_records(request),
              "{\n  \"ts\": \"2024-05-01T10:00:00.000Z\",\n  \"level\": \"INFO\",\n  \"seq\": 1,\n  \"event\": \"a.b\",\n"
              "  \"msg\": \"say ```` hi\",\n  \"fields\": {\n    \"k\": \"v\"\n  }\n}");
    request.lines.clear();
    EXPECT_EQ(*format_log_records(request), "[]");
    request.environment = LogRecordsEnvironment{"1", "2", "3", {}};
    EXPECT_EQ(*format_log_records(request),
              "{\n  \"environment\": {\n    \"appVersion\": \"1\",\n    \"osVersion\": \"2\",\n    \"architecture\": "
              "\"3\",\n    \"plugins\": []\n  },\n  \"records\": []\n}");
}

TEST(FormatLogRecords, RefusesWhatIsNotCanonicalAndRedacted) {
    const auto code = [](std::vector<std::string> lines) {
        auto result = format_log_records({std::move(lines), LogRecordsFormat::Json, std::nullopt});
        return result ? 0 : result.error().code;
    };
    const std::string base = "2024-05-01T10:00:00.000Z INFO seq=1 event=a.b msg=m";
    EXPECT_EQ(code({base + " b=1 a=2"}), -32063);
    EXPECT_EQ(code({base + " truncated=1 z=2"}), -32063);
    EXPECT_EQ(code({base + " a=\"\\u{1b}\""}), -32063);
    EXPECT_EQ(code({base + " a=\"password=x\""}), -32063);
    EXPECT_EQ(code({"#ombly-log v2 session=0f8fad5b-d9cb-469f-a165-70867728950e pid=1 app=a channel=app "
                    "started=2024-05-01T10:00:00.000Z"}),
              -32063);
    EXPECT_EQ(code({base + " a"}), -32041);
    EXPECT_EQ(code(std::vector<std::string>(10001, base)), -32062);
    EXPECT_EQ(code(std::vector<std::string>(10000, base)), 0);
}

TEST(DiagnosticsCommands, AnswerThroughTheEntry) {
    testing_support::TestCore test;
    EXPECT_EQ(
        test.core.handle(R"({"command":"diagnostics.composeLogFilter","payload":["op:a",{"kind":"op","value":"b"}]})"),
        R"({"id":null,"ok":true,"data":{"result":"op:b"}})");
    EXPECT_EQ(
        test.core.handle(
            R"({"command":"diagnostics.composeLogFilter","payload":{"expression":"","term":{"kind":"nope","value":"b"}}})"),
        R"({"id":null,"ok":false,"error":{"code":"invalid_request","message":"Invalid log compose_log_filter request"}})");
    EXPECT_EQ(test.core.handle(R"({"command":"diagnostics.queryLogs","payload":{"limit":-1}})"),
              R"({"id":null,"ok":false,"error":{"code":"invalid_request","message":"Invalid log query request"}})");
    EXPECT_EQ(
        test.core.handle(R"({"command":"diagnostics.formatLogRecords","payload":{"lines":[],"format":"markdown"}})"),
        R"({"id":null,"ok":true,"data":{"result":{"text":"**Ombly**\n\n```ndjson\n```\n"}}})");
    EXPECT_EQ(test.core.handle(R"({"command":"diagnostics.queryLogsV2","payload":{"expression":"op:"}})"),
              R"({"id":null,"ok":true,"data":{"error":{"code":-32060,"reason":"Invalid log filter expression"}}})");
}

}  // namespace
}  // namespace ombly::diagnostics
