#include <gtest/gtest.h>

#include "logging/log_record.h"
#include "platform/system/this_process.h"

namespace ombly::logging {
namespace {

TEST(LogRecord, SnakeCaseKeys) {
    const std::pair<const char*, const char*> cases[] = {
        {"fooBar", "foo_bar"}, {"FooBar", "foo_bar"}, {"IDNumber", "i_d_number"}, {"file-name", "file_name"},
        {"a--b", "a_b"},       {"a__b", "a__b"},      {"A_B", "a_b"},            {"_Foo", "foo"},
        {"---", ""},           {"caf\xC3\xA9x", "caf_x"},
    };
    for (const auto& [key, expected] : cases) EXPECT_EQ(to_snake_case(key), expected) << key;
}

AppLogRecord fixed_record(LogFields fields, std::string message = "cleanup skipped") {
    AppLogRecord record = build_log_record(AppLogLevel::Info, "log.cleanup", message, fields, {});
    record.timestamp = std::chrono::sys_days(std::chrono::year(2026) / 3 / 5) + std::chrono::hours(14) +
                       std::chrono::minutes(7) + std::chrono::seconds(9) + std::chrono::milliseconds(42) +
                       std::chrono::microseconds(999);
    record.sequence = 42;
    return record;
}

TEST(LogRecord, LineHasTheExactLayout) {
    const std::string line = format_log_line(fixed_record({{"count", "3"}, {"directory", "<redacted_path>"}}), "S");
    EXPECT_EQ(line,
              "2026-03-05T14:07:09.042Z INFO  [session=S] [scope=log.cleanup] cleanup skipped schema_version=1 "
              "category=application sequence=00000000000000000042 process_id=" +
                  std::to_string(platform::system::current_process_id()) + " count=3 directory=<redacted_path>\n");
}

TEST(LogRecord, FieldValuesAreBareOrQuoted) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "k=\"\""},
        {"two words", "k=\"two words\""},
        {"a\\b", "k=\"a\\\\b\""},
        {"caf\xC3\xA9", "k=\"caf\xC3\xA9\""},
        {"line\nbreak", "k=\"line\\\\nbreak\""},
        {"{\"a\": 1}", "k=\"{\\\"a\\\":1}\""},
        {"{not json", "k=\"{not json\""},
        {"2026-03-05T14:07:09Z", "k=2026-03-05T14:07:09Z"},
    };
    for (const auto& [value, expected] : cases) {
        const std::string line = format_log_line(fixed_record({{"k", value}}), "S");
        EXPECT_NE(line.find(std::string(" ") + expected + "\n"), std::string::npos) << line;
    }
}

TEST(LogRecord, LaterKeyWinsAfterNormalisation) {
    const AppLogRecord record = fixed_record({{"userName", "a"}, {"user_name", "b"}});
    ASSERT_EQ(record.fields.size(), 1u);
    EXPECT_EQ(record.fields.at("user_name"), "b");
}

TEST(LogRecord, LongLinesAreCutAtACharacterBoundary) {
    AppLogRecord record = fixed_record({});
    const std::size_t fixed = format_log_line(record, "S").size() - 1;
    // Exactly 4095 bytes before the line feed: unchanged.
    record.fields["k"] = std::string(4095 - fixed - 3, 'x');
    std::string line = format_log_line(record, "S");
    EXPECT_EQ(line.size(), 4096u);
    EXPECT_EQ(line.find("truncated=true"), std::string::npos);
    // One byte more: cut, never inside the three-byte character that straddles byte 4080.
    record.fields["k"] = std::string(4080 - fixed - 4, 'x') + "\xE2\x82\xAC" + std::string(20, 'y');
    line = format_log_line(record, "S");
    EXPECT_LE(line.size(), 4096u);
    EXPECT_TRUE(line.ends_with("xxx truncated=true\n")) << line.substr(line.size() - 40);
}

TEST(LogRecord, SequenceNumbersGrowAndAreSharedByBuilders) {
    const AppLogRecord first = build_log_record(AppLogLevel::Info, "a", "m", {}, {});
    const AppLogRecord second = build_log_record(AppLogLevel::Info, "a", "m", {}, {});
    EXPECT_GT(second.sequence, first.sequence);
    EXPECT_EQ(first.repeat_key, second.repeat_key);
}

TEST(LogRecord, RepeatTimestampsUseTheZeroOffset) {
    const auto base = std::chrono::sys_days(std::chrono::year(2026) / 1 / 2);
    EXPECT_EQ(rfc3339_utc(base), "2026-01-02T00:00:00+00:00");
    EXPECT_EQ(rfc3339_utc(base + std::chrono::milliseconds(5)), "2026-01-02T00:00:00.005+00:00");
    EXPECT_EQ(rfc3339_utc(base + std::chrono::microseconds(5)), "2026-01-02T00:00:00.000005+00:00");
}

}  // namespace
}  // namespace ombly::logging
