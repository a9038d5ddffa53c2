#include <gtest/gtest.h>

#include <string>

#include "diagnostics/log_batch.h"
#include "diagnostics/record_writer.h"
#include "diagnostics/redaction.h"
#include "json/reader.h"
#include "json/writer.h"

namespace ombly::diagnostics::record {
namespace {

StructuredLogEvent event_with(std::map<std::string, json::Value> fields, std::string msg = "m") {
    StructuredLogEvent event;
    event.ts = "2024-05-01T12:00:00+02:00";
    event.seq = 7;
    event.event = "app.test";
    event.msg = std::move(msg);
    event.fields = std::move(fields);
    return event;
}

const std::string kPrefix = "2024-05-01T10:00:00.000Z INFO seq=7 event=app.test msg=m";

TEST(RenderEvent, ScalarsRedactionAndTimestamp) {
    auto line = render_event(event_with({{"a", json::Value(12)},
                                         {"b", json::Value(true)},
                                         {"c", json::Value()},
                                         {"api_key", json::Value("plain")},
                                         {"url", json::Value("https://x/?token=abc")}}));
    ASSERT_TRUE(line.ok());
    EXPECT_EQ(*line, kPrefix + " a=12 api_key=\"<redacted>\" b=true c=null url=\"https://x/?token=<redacted>\"");
}

// The writer classifies long values sixteen bytes at a time: every byte, at the start, in
// the middle and at the end of a block and in the tail, is written as the plain encoder
// writes the redacted text.
TEST(RenderEvent, EveryByteInEveryPlaceEncodesAsThePlainEncoder) {
    for (int byte = 0; byte < 256; ++byte) {
        for (std::size_t at : {0u, 7u, 15u, 16u, 31u, 39u}) {
            std::string msg(40, 'a');
            msg[at] = static_cast<char>(byte);
            auto line = render_event(event_with({{"v", json::Value(msg)}}, msg));
            ASSERT_TRUE(line.ok()) << byte << " at " << at;
            const std::string redacted = encode_value(redact_text(msg));
            EXPECT_EQ(*line, kPrefix.substr(0, kPrefix.size() - 1) + redacted + " v=" + redacted) << byte << " at " << at;
        }
    }
}

TEST(RenderEvent, Refusals) {
    EXPECT_EQ(render_event(event_with({{"a", json::Value(json::Array())}})).error().code, -32047);
    EXPECT_EQ(render_event(event_with({{"level", json::Value(1)}})).error().code, -32038);
    EXPECT_EQ(render_event(event_with({{"Tag", json::Value(1)}})).error().code, -32037);
    StructuredLogEvent spaced = event_with({});
    spaced.event = "a b";
    EXPECT_EQ(render_event(spaced).error().code, -32048);
    StructuredLogEvent empty_op = event_with({});
    empty_op.op = "";
    EXPECT_EQ(render_event(empty_op).error().code, -32048);
    StructuredLogEvent huge = event_with({{"a", json::Value(std::string(9000, 'x'))}}, std::string(9000, 'y'));
    huge.event = std::string(8200, 'e');
    EXPECT_EQ(render_event(huge).error().code, -32046);
}

TEST(RenderEvent, FitsExactlyOrShortensTheLongestValueFirst) {
    const std::size_t fixed = (kPrefix + " a=").size();
    auto exact = render_event(event_with({{"a", json::Value(std::string(8191 - fixed, 'x'))}}));
    ASSERT_TRUE(exact.ok());
    EXPECT_EQ(exact->size(), 8191u);
    EXPECT_EQ(exact->find("truncated"), std::string::npos);

    auto cut = render_event(event_with({{"a", json::Value(std::string(8192 - fixed, 'x'))},
                                        {"b", json::Value("short value")},
                                        {"truncated", json::Value("yes")}}));
    ASSERT_TRUE(cut.ok());
    EXPECT_LE(cut->size(), 8191u);
    EXPECT_GE(cut->size(), 8189u);
    EXPECT_NE(cut->find(" b=\"short value\" truncated=1"), std::string::npos);

    // A two-byte letter that would straddle the budget is dropped whole.
    std::string letters;
    while (letters.size() < 9000) letters += "\xC3\xA9";
    auto multibyte = render_event(event_with({{"a", json::Value(letters)}}));
    ASSERT_TRUE(multibyte.ok());
    EXPECT_TRUE(parse_line(*multibyte).ok());
}

TEST(RenderEvent, EqualLengthsShortenTheFirstKeyFirst) {
    const std::string value(5000, 'v');
    auto line = render_event(event_with({{"b", json::Value(value)}, {"a", json::Value(value)}}));
    ASSERT_TRUE(line.ok());
    auto parsed = parse_line(*line);
    ASSERT_TRUE(parsed.ok());
    const auto& context = std::get<LogRecord>(*parsed).context;
    EXPECT_LT(context.at("a").size(), value.size());
    EXPECT_EQ(context.at("b"), value);
}

json::Value parse(std::string_view text) { return *json::parse(text); }

std::string batch(std::string_view request_json) {
    const json::Value request = parse(request_json);
    EncodeLogBatchRequest request_value;
    if (const json::Value* previous = request.find("previousEvent")) request_value.previous_event = *previous;
    request_value.deduplicate = request.find("deduplicate") != nullptr;
    request_value.events = request.find("events")->as_array();
    return *json::write(encode_log_batch_response(encode_log_batch(request_value)));
}

constexpr const char* kA = R"({"ts":"2024-05-01T10:00:00Z","level":"INFO","seq":1,"event":"a.b","msg":"x"})";
constexpr const char* kA2 = R"({"ts":"2024-05-01T10:00:02Z","level":"INFO","seq":3,"event":"a.b","msg":"x"})";

TEST(EncodeLogBatch, FoldsRunsAndRestartsAfterShapeErrors) {
    const std::string out =
        batch(std::string(R"({"deduplicate":true,"events":[)") + kA + "," + kA + ",7," + kA2 + "]}");
    EXPECT_EQ(out,
              R"({"headers":[],"results":[)"
              R"({"line":"2024-05-01T10:00:00.000Z INFO seq=1 event=a.b msg=x"},)"
              R"({"line":"2024-05-01T10:00:00.000Z INFO seq=1 event=log.repeated msg=\"Repeated events\" count=1 first=2024-05-01T10:00:00Z last=2024-05-01T10:00:00Z of=a.b"},)"
              R"({"error":{"code":-32051,"reason":"Invalid structured event shape"}},)"
              R"({"line":"2024-05-01T10:00:02.000Z INFO seq=3 event=a.b msg=x"}]})");
}

TEST(EncodeLogBatch, SeededPreviousEventFoldsTheWholeBatch) {
    const std::string out =
        batch(std::string(R"({"deduplicate":true,"previousEvent":)") + kA + R"(,"events":[)" + kA2 + "," + kA2 + "]}");
    EXPECT_EQ(out,
              R"({"headers":[],"results":[)"
              R"({"line":"2024-05-01T10:00:02.000Z INFO seq=3 event=log.repeated msg=\"Repeated events\" count=2 first=2024-05-01T10:00:00Z last=2024-05-01T10:00:02Z of=a.b"}]})");
    EXPECT_EQ(batch(std::string(R"({"events":[)") + kA + "," + kA + "]}"),
              R"({"headers":[],"results":[{"line":"2024-05-01T10:00:00.000Z INFO seq=1 event=a.b msg=x"},)"
              R"({"line":"2024-05-01T10:00:00.000Z INFO seq=1 event=a.b msg=x"}]})");
}

TEST(EncodeLogBatch, CatalogueChannelsHeadersAndSessionPath) {
    EncodeLogBatchRequest request;
    request.validate_catalog = true;
    request.headers = {LogFileHeader{"0f8fad5b-d9cb-469f-a165-70867728950e", 1, "desk", "app", "not a time"},
                       LogFileHeader{"0f8fad5b-d9cb-469f-a165-70867728950e", 1, "desk", "lsp/jdtls",
                                     "2024-05-01T10:00:00Z"}};
    request.events = {
        parse(R"({"ts":"2024-05-01T10:00:00Z","level":"DEBUG","seq":1,"event":"lsp.session.stage_changed","msg":"",)"
              R"("fields":{"server":"jdtls","stage":"registered"}})"),
        parse(R"({"ts":"2024-05-01T10:00:00Z","level":"INFO","seq":2,"event":"not.catalogued","msg":""})"),
    };
    const std::string out = *json::write(encode_log_batch_response(encode_log_batch(request)));
    EXPECT_EQ(out,
              R"({"headers":[{"error":{"code":-32035,"reason":"Invalid timestamp"}},)"
              R"({"channel":"lsp/jdtls","line":"#ombly-log v2 session=0f8fad5b-d9cb-469f-a165-70867728950e pid=1 app=desk channel=lsp/jdtls started=2024-05-01T10:00:00.000Z"}],)"
              R"("results":[{"channel":"lsp/jdtls","line":"2024-05-01T10:00:00.000Z DEBUG seq=1 event=lsp.session.stage_changed )"
              R"(msg=\"Language server jdtls host stage changed to registered\" server=jdtls stage=registered"},)"
              R"({"error":{"code":-32053,"reason":"Catalog field validation failed"}}]})");
}

}  // namespace
}  // namespace ombly::diagnostics::record
