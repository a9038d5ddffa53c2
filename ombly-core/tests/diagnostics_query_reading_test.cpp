// The in-place reading of the structured query against the full reading, on a varied store:
// the two must give the same response for every request, byte for byte.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "diagnostics/query_v2.h"
#include "diagnostics/record_scan.h"
#include "json/writer.h"

namespace ombly::diagnostics::query_v2 {
namespace {

const std::string kSession = "sessions/2024-05-01T10-00-00_0f8fad5b/";
const std::string kOtherSession = "sessions/2024-05-02T10-00-00_1f8fad5b/";

// Texts that meet the redaction, case folding, escapes and the search text's separators.
const std::vector<std::string> kPieces = {
    "needle",
    "NEEDLE",
    "nEeDlE-Marker",
    "needle-marker",
    "password=hunter2",
    "token: abc123",
    "https://user:pw@host/x",
    "/home/alice/src",
    "ghp_abcdefgh1234",
    "sk-abcdefgh123",
    "<redacted>",
    "redact",
    "<HOME>",
    "\xC5\xBFk-abcdefgh123",
    "\xE2\x84\xAA"
    "elvin",
    "\xC4\xB0stanbul",
    "\xC3\x84rger",
    "\xC3\xA4RGER",
    "quote\"d",
    "tab\there",
    "bell\x07",
    "back\\slash",
    "status",
    "failed",
    "a=b",
    "x:y",
    "{",
    "}",
    ",",
    "caf\xC3\xA9",
    "CAF\xC3\x89",
    "module-12",
    "app",
    "vcs",
    "word",
    "two words",
    "api_key=zzz",
    "?token=q1&x=2",
    "\xC2\x85"
    "c1",
};

const std::vector<std::string> kEvents = {"vcs.git.command.finished", "app.workspace.opened", "needle.event", "run.x"};
const std::vector<std::string> kKeys = {"status", "module", "token", "note", "path", "password", "url", "truncated"};

std::string random_text(std::mt19937& random) {
    std::string text;
    const int count = static_cast<int>(random() % 4);
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += random() % 3 == 0 ? "" : " ";
        text += kPieces[random() % kPieces.size()];
    }
    return text;
}

std::string random_line(std::mt19937& random, std::uint64_t seq) {
    LogRecord record;
    record.ts = "2024-05-01T10:" + std::to_string(10 + seq / 60 % 50) + ":" + std::to_string(10 + seq % 50) + ".000Z";
    record.level = static_cast<LogLevel>(random() % 4);
    record.seq = seq;
    record.event = kEvents[random() % kEvents.size()];
    if (random() % 4 == 0) record.op = random() % 2 ? "op-1" : "op-2";
    record.msg = random_text(random);
    const int fields = static_cast<int>(random() % 4);
    for (int i = 0; i < fields; ++i) {
        const std::string& key = kKeys[random() % kKeys.size()];
        record.context[key] = random() % 3 == 0 ? std::string(random() % 2 ? "failed" : "ok") : random_text(random);
    }
    return record::render_record(record);
}

// Lines no record reading accepts, or that only the full reading takes.
const std::vector<std::string> kOddLines = {
    "",
    "garbage",
    "2024-05-01T10:00:00.000Z INFO",
    "2024-05-01T10:00:00.000Z INFO seq=1",
    "2024-05-01T10:00:00.000Z INFO seq=01 event=a msg=m",
    "2024-05-01T10:00:00.000Z NOTE seq=1 event=a msg=m",
    "2024-05-01T10:00:00.000Z INFO seq=1 event=a msg=\"m\"",
    "2024-05-01T10:00:00.000Z INFO seq=1 event=a msg=m status=x status=y",
    "2024-05-01T10:00:00.000Z INFO seq=1 event=a msg=m  status=x",
    "2024-05-01T10:00:00.000Z INFO seq=1 event=a msg=m op=x",
    "2024-05-01T10:00:00.000Z INFO seq=1 event=a op=x",
    "2024-05-01T10:00:00.000Z INFO seq=1 event=\"a b\" msg=m",
    "2024-05-01T10:00:00.000Z INFO seq=1 event=a msg=\"a\\u{41}\"",
    "2024-05-01T10:00:00.000Z INFO seq=1 event=a msg=\"needle\\u{0a}x\" note=\"\\u{7f}\"",
    "2024-05-01T10:00:00.000Z INFO seq=1 event=a msg=\"needle\xC2\x85\"",
    "2024-05-01T10:00:00.000Z INFO seq=1 event=a msg=\"bad\xFF\"",
    "2024-05-01T10:00:00.000Z WARN seq=2 event=a msg=m Status=failed",
    "2024-05-01T10:00:00.000Z ERROR seq=3 event=a msg=\"\" a1=needle b=\"two words\" c=\"\"",
    "2024-13-01T10:00:00.000Z INFO seq=1 event=a msg=m",
    "#ombly-log v2 session=0f8fad5b-d9cb-469f-a165-70867728950e pid=1 app=ombly channel=app "
    "started=2024-05-01T10:00:00.000Z",
    std::string(8200, 'x'),
    "2024-05-01T10:00:00.000Z INFO seq=1 event=a msg=m k1=a k2=a k3=a k4=a k5=a k6=a k7=a k8=a k9=a k10=a k11=a k12=a "
    "k13=a k14=a k15=a k16=a k17=a k18=a k19=a k20=a k21=a k22=a k23=a k24=a k25=a k26=a k27=a k28=a k29=a k30=a k31=a "
    "k32=a k33=needle status=failed",
};

std::string random_source(std::mt19937& random, std::size_t bytes, std::uint64_t& seq) {
    std::string text =
        "#ombly-log v2 session=0f8fad5b-d9cb-469f-a165-70867728950e pid=1 app=ombly channel=run/tests "
        "started=2024-05-01T10:00:00.000Z\n";
    while (text.size() < bytes) {
        text += random() % 40 == 0 ? kOddLines[random() % kOddLines.size()] : random_line(random, seq++);
        text += random() % 25 == 0 ? "\r\n" : "\n";
    }
    return text;
}

struct Store {
    std::vector<LogSourceV2> sources;
};

const Store& store() {
    static const Store made = [] {
        std::mt19937 random(5);
        std::uint64_t seq = 1;
        Store store;
        // Over a few MiB, so that the in-place reading cuts it into parts.
        store.sources.push_back(
            {kSession + "app.log", random_source(random, (2u << 20) + (256u << 10), seq), false, 1});
        store.sources.push_back({kSession + "vcs~2.log", random_source(random, 64u << 10, seq), true, 40});
        store.sources.push_back({kOtherSession + "lsp/java.log", random_source(random, 64u << 10, seq), false, 1});
        store.sources.push_back({"git/ombly.log", "2024-05-01 10:00:00 INFO needle in legacy\n", false, 1});
        return store;
    }();
    return made;
}

std::string encoded(const RecordResult<LogQueryV2Response>& response) {
    if (!response) return "error " + std::to_string(response.error().code) + " " + response.error().message;
    return *json::write(encode_response(*response));
}

void expect_same(const LogQueryV2Request& request, const std::string& label) {
    const auto full = query_logs_v2(request, LineReading::Full);
    const auto in_place = query_logs_v2(request, LineReading::InPlace);
    const std::string expected = encoded(full);
    ASSERT_EQ(encoded(in_place), expected) << label;
}

LogQueryV2Request base_request() {
    LogQueryV2Request request;
    request.sources = store().sources;
    request.limit = 10000;
    return request;
}

TEST(QueryReading, SearchesGiveWhatTheFullReadingGives) {
    // Plain texts, case variants, texts that only match after or before redaction, across
    // separators, in a channel name, non-ASCII in either case.
    const std::vector<std::string> needles = {
        "needle",
        "NEEDLE-marker",
        "redact",
        "redacted",
        "<redacted>",
        "d=<",
        "hunter2",
        "pw",
        "alice",
        "home",
        "<home>",
        "k",
        "kelvin",
        "\xE2\x84\xAA"
        "ELVIN",
        "i\xCC\x87stanbul",
        "istanbul",
        "\xC3\xA4rger",
        "\xC3\x84RGER",
        "caf\xC3\xA9",
        "e\"d",
        "\"status\": \"failed\"",
        "status",
        "failed",
        "run/tests",
        "tests",
        "two words",
        "x:y",
        "{",
        "\\",
        "tab",
        "u{07}",
        "\\u0007",
        "sk-",
        "ghp_",
        "zzz",
        "c1",
        "module-12",
        "nothing-at-all",
        "\xC2\x85",
    };
    for (const std::string& needle : needles) {
        LogQueryV2Request request = base_request();
        request.search = needle;
        expect_same(request, "search " + needle);
    }
}

TEST(QueryReading, FieldAndOtherFiltersGiveWhatTheFullReadingGives) {
    const std::vector<std::map<std::string, std::string>> field_sets = {
        {{"status", "failed"}},
        {{"status", "ok"}},
        {{"token", "<redacted>"}},
        {{"password", "hunter2"}},
        {{"note", "needle"}},
        {{"note", "two words"}},
        {{"note", ""}},
        {{"note", "tab\there"}},
        {{"url", "<HOME>"}},
        {{"level", "WARN"}},
        {{"msg", "needle"}},
        {{"op", "op-1"}},
        {{"status", "failed"}, {"module", "module-12"}},
        {{"a1", "needle"}},
        {{"k33", "needle"}},
    };
    for (const auto& fields : field_sets) {
        LogQueryV2Request request = base_request();
        request.fields = fields;
        expect_same(request, "fields " + fields.begin()->first + "=" + fields.begin()->second);
        request.search = "needle";
        request.minimum_level = LogLevel::Warn;
        expect_same(request, "fields and search " + fields.begin()->first);
    }
    LogQueryV2Request request = base_request();
    request.levels = std::vector<LogLevel>{LogLevel::Debug, LogLevel::Error};
    expect_same(request, "levels");
    request = base_request();
    request.op = "op-2";
    request.histogram_buckets = 12;
    expect_same(request, "op and histogram");
    request = base_request();
    request.channel_prefixes = {"run"};
    request.search = "needle";
    expect_same(request, "channel prefix");
    request = base_request();
    request.after_sequences = {{"2024-05-01T10-00-00_0f8fad5b", 5000}};
    request.search = "failed";
    request.limit = 7;  // truncated: only the newest kept
    expect_same(request, "cursor and limit");
    request = base_request();
    request.search = "needle";
    request.expression = "level:warn -failed";
    request.since = "2024-05-01T10:20:00Z";
    expect_same(request, "expression and time");
}

TEST(QueryReading, BudgetsFragmentsAndBadTimesGiveWhatTheFullReadingGives) {
    LogQueryV2Request request = base_request();
    request.search = "needle";
    // A budget that runs out inside the first source and the next ones.
    std::string big = request.sources[0].text;
    request.sources[0].text = big + big + big + big;
    expect_same(request, "over the budget");
    // A record time the shape check lets through but the clock refuses.
    request = base_request();
    request.search = "needle";
    request.sources[1].text += "2024-05-01T10:00:60.000Z INFO seq=9 event=a msg=needle\n";
    expect_same(request, "leap second");
    request.search = "other";
    request.sources[1].text += std::string(2u << 20, '\n');
    expect_same(request, "blank lines");
}

TEST(RecordScan, AcceptsOnlyWhatTheParserReadsAsTheSameRecord) {
    std::mt19937 random(9);
    std::uint64_t seq = 1;
    std::vector<std::string> lines = kOddLines;
    for (int i = 0; i < 3000; ++i) lines.push_back(random_line(random, seq++));
    // The same lines with one byte changed into one that matters to the syntax.
    const std::string kBytes = " \"\\=A_u{}9\x01\x7F\xC2\x80\xFF";
    for (int i = 0; i < 3000; ++i) {
        std::string line = lines[kOddLines.size() + static_cast<std::size_t>(i)];
        line[random() % line.size()] = kBytes[random() % kBytes.size()];
        lines.push_back(std::move(line));
    }
    std::size_t accepted = 0;
    for (const std::string& line : lines) {
        const auto view = record::scan_record_line(line);
        if (!view) continue;
        ++accepted;
        const auto parsed = record::parse_line(line);
        ASSERT_TRUE(parsed.ok()) << line;
        const auto* record = std::get_if<LogRecord>(&*parsed);
        ASSERT_NE(record, nullptr) << line;
        EXPECT_EQ(view->ts, record->ts);
        EXPECT_EQ(view->level, record->level);
        EXPECT_EQ(view->seq, record->seq);
        EXPECT_EQ(view->op, record->op ? std::optional<std::string_view>(*record->op) : std::nullopt);
    }
    EXPECT_GT(accepted, 3000u);  // the valid records, and those a changed byte left valid
}

}  // namespace
}  // namespace ombly::diagnostics::query_v2
