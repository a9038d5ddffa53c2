#include <gtest/gtest.h>

#include <string>

#include "diagnostics/query_v2.h"

namespace ombly::diagnostics::query_v2 {
namespace {

const std::string kSession = "sessions/2024-05-01T10-00-00_0f8fad5b/";

std::string line(std::string_view ts, std::string_view level, int seq, std::string_view rest = "event=a.b msg=m") {
    return std::string(ts) + " " + std::string(level) + " seq=" + std::to_string(seq) + " " + std::string(rest) + "\n";
}

LogQueryV2Request request_with(std::string text, std::string path = kSession + "app.log") {
    LogQueryV2Request request;
    request.sources.push_back({std::move(path), std::move(text)});
    return request;
}

TEST(ClassifySource, PathsChannelsAndRefusals) {
    EXPECT_EQ(classify_source("git/ombly.log")->channel, "vcs");
    EXPECT_TRUE(classify_source("performance/ombly.2.log")->legacy);
    EXPECT_EQ(classify_source(kSession + "lsp/java~3.log")->channel, "lsp/java");
    EXPECT_EQ(classify_source("app.log")->channel, "app");
    EXPECT_EQ(classify_source(kSession + "_overflow.log")->channel, "_overflow");
    for (std::string_view bad : {"app~0.log", "app~01.log", "app.txt", "a//b.log", "C:/x.log", "../app.log",
                                 "app~4294967296.log", "sessions/x.log"}) {
        EXPECT_EQ(classify_source(bad).error().code, -32050) << bad;
    }
    EXPECT_EQ(classify_source("language/other.log").error().code, -32031);
    EXPECT_EQ(classify_source("sessions/bad/app.log").error().code, -32036);
}

TEST(QueryLogsV2, LimitKeepsTheNewestInOrder) {
    std::string text;
    for (int i = 0; i < 5; ++i) text += line("2024-05-01T10:00:0" + std::to_string(i) + ".000Z", "INFO", i);
    LogQueryV2Request request = request_with(text);
    request.limit = 2;
    auto response = query_logs_v2(request);
    ASSERT_TRUE(response.ok());
    ASSERT_EQ(response->records.size(), 2u);
    EXPECT_EQ(response->records[0].record.seq, 3u);
    EXPECT_EQ(response->records[1].record.seq, 4u);
    EXPECT_TRUE(response->truncated);
    request.limit = 0;
    EXPECT_EQ(query_logs_v2(request)->records.size(), 1u);
}

TEST(QueryLogsV2, ValidationErrors) {
    LogQueryV2Request request;
    request.expression = "level:nope";
    EXPECT_EQ(query_logs_v2(request).error().code, -32060);
    request.expression.reset();
    for (std::uint64_t buckets : {0u, 241u}) {
        request.histogram_buckets = buckets;
        EXPECT_EQ(query_logs_v2(request).error().code, -32061);
    }
    request.histogram_buckets = 240;
    EXPECT_TRUE(query_logs_v2(request).ok());
    request.since = "2024-05-01T10:00:00.001Z";
    request.until = "2024-05-01T10:00:00Z";
    EXPECT_EQ(query_logs_v2(request).error().code, -32052);
    request.fields = {{"Level", "WARN"}};
    EXPECT_EQ(query_logs_v2(request).error().code, -32033);
}

TEST(QueryLogsV2, HistogramCursorsAndSelections) {
    std::string text = line("2024-05-01T10:00:01.000Z", "WARN", 7) + line("1970-01-01T00:00:01.999Z", "ERROR", 9) +
                       line("2024-05-01T10:00:02.000Z", "INFO", 8, "event=a.b op=build.compile msg=m");
    LogQueryV2Request request = request_with(text);
    request.after_sequences = {{"2024-05-01T10-00-00_0f8fad5b", 7}};
    request.histogram_buckets = 2;
    request.op = "build";
    auto response = query_logs_v2(request);
    ASSERT_TRUE(response.ok());
    EXPECT_EQ(response->session_sequences.at("2024-05-01T10-00-00_0f8fad5b"), 9u);
    EXPECT_TRUE(response->records.empty());  // the operation is matched exactly
    ASSERT_TRUE(response->op_summary);
    EXPECT_EQ(response->op_summary->count, 0u);
    EXPECT_FALSE(response->histogram);
    EXPECT_EQ(response->channels.at("app").total, 3u);

    request.op.reset();
    request.levels = std::vector<LogLevel>{LogLevel::Error};
    response = query_logs_v2(request);
    ASSERT_EQ(response->records.size(), 1u);
    EXPECT_EQ(response->records[0].epoch_ms, 1999);
    ASSERT_TRUE(response->histogram);
    EXPECT_EQ(response->histogram->bucket_ms, 1);
    EXPECT_EQ(response->histogram->end_epoch_ms, 2001);
}

TEST(QueryLogsV2, HistogramBuckets) {
    LogQueryV2Request request =
        request_with(line("1970-01-01T00:00:01.000Z", "INFO", 1) + line("1970-01-01T00:00:01.999Z", "WARN", 2));
    request.histogram_buckets = 2;
    request.until = "1970-01-01T00:00:00Z";  // the window leaves the histogram alone
    auto response = query_logs_v2(request);
    ASSERT_TRUE(response->histogram);
    EXPECT_TRUE(response->records.empty());
    EXPECT_EQ(response->histogram->bucket_ms, 500);
    EXPECT_EQ(response->histogram->end_epoch_ms, 2000);
    EXPECT_EQ(response->histogram->buckets[0].info, 1u);
    EXPECT_EQ(response->histogram->buckets[1].warn, 1u);
}

TEST(QueryLogsV2, FoldKeyAndFieldsAndSearch) {
    LogRecord record;
    record.level = LogLevel::Info;
    record.event = "legacy";
    record.msg = "abc";
    EXPECT_EQ(fold_key("app", record), "a2910738feb50ead");

    LogQueryV2Request request = request_with(line("2024-05-01T10:00:00.000Z", "WARN", 12, "event=a.b msg=\"Hello World\""));
    request.fields = {{"level", "warn"}};
    EXPECT_TRUE(query_logs_v2(request)->records.empty());
    request.fields = {{"level", "WARN"}, {"seq", "12"}};
    request.search = "HELLO";
    EXPECT_EQ(query_logs_v2(request)->records.size(), 1u);
}

TEST(ReadSourceLines, BudgetFragmentsHeadersAndLegacy) {
    const std::string header =
        "#ombly-log v2 session=0f8fad5b-d9cb-469f-a165-70867728950e pid=1 app=desk channel=lsp "
        "started=2024-05-01T10:00:00.000Z\n";
    LogQueryV2Request request = request_with(header + line("2024-05-01T10:00:00.000Z", "INFO", 1), kSession + "lsp/java.log");
    auto response = query_logs_v2(request);
    ASSERT_EQ(response->records.size(), 1u);
    EXPECT_EQ(response->records[0].channel, "lsp");
    request.sources[0].first_line_number = 2;
    response = query_logs_v2(request);
    EXPECT_EQ(response->records[0].channel, "lsp/java");
    EXPECT_EQ(response->records[0].line_number, 3u);
    EXPECT_EQ(response->skipped_invalid_lines, 1u);
    request.sources[0].starts_mid_line = true;
    response = query_logs_v2(request);
    EXPECT_EQ(response->records.size(), 1u);
    EXPECT_TRUE(response->truncated);

    QueryState state;
    state.budget = 5;
    SourceInput input{"L1\nL2", false, 1, true, "app"};
    read_source_lines(input, state, [](LogRecord&&, std::uint64_t, std::string_view) { return true; });
    EXPECT_EQ(state.budget, 0u);
    EXPECT_EQ(state.skipped_invalid_lines, 2u);
    EXPECT_FALSE(state.truncated);
}

TEST(LegacyLines, MarkersTailAndFailures) {
    auto record = parse_legacy_line(
        "2024-05-01T12:00:00+02:00 WARN [session=s1] [sequence=7] Build failed schema_version=1 op=build code=2 "
        "note=[a b] quoted=\"x\\\"y\"");
    ASSERT_TRUE(record.ok());
    EXPECT_EQ(record->ts, "2024-05-01T10:00:00Z");
    EXPECT_EQ(record->seq, 7u);
    EXPECT_EQ(record->msg, "Build failed");
    EXPECT_EQ(*record->op, "build");
    EXPECT_EQ(record->context.at("note"), "[a b]");
    EXPECT_EQ(record->context.at("quoted"), "x\"y");
    EXPECT_EQ(record->context.at("session"), "s1");
    EXPECT_EQ(parse_legacy_line("2024-05-01T10:00:00.250Z INFO x")->ts, "2024-05-01T10:00:00.250Z");
    EXPECT_EQ(parse_legacy_line("2024-05-01T10:00:00Z INFO").error().code, -32041);
    EXPECT_EQ(parse_legacy_line("2024-05-01T10:00:00Z INFO [sequence=] x").error().code, -32044);
    EXPECT_EQ(parse_legacy_line("2024-05-01T10:00:00Z INFO x schema_version=1 sequence=-1").error().code, -32044);
    EXPECT_FALSE(parse_legacy_fields("a=]").ok());
    EXPECT_FALSE(parse_legacy_fields("a=").ok());
    EXPECT_FALSE(parse_legacy_fields("a=\"open").ok());
    EXPECT_EQ((*parse_legacy_fields("a=[1 2]"))[0].second, "[1 2]");
}

}  // namespace
}  // namespace ombly::diagnostics::query_v2
