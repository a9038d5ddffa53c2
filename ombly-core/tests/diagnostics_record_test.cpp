#include <gtest/gtest.h>

#include <string>

#include "diagnostics/record.h"
#include "diagnostics/timestamp.h"

namespace ombly::diagnostics::record {
namespace {

constexpr const char* kHeader =
    "#ombly-log v2 session=0f8fad5b-d9cb-469f-a165-70867728950e pid=4242 app=desk channel=_overflow "
    "started=2024-05-01T10:00:00.000Z";
constexpr const char* kRecord = "2024-05-01T10:00:00.000Z INFO seq=0 event=app.start msg=ready";

std::int32_t error_code(std::string_view line) {
    auto parsed = parse_line(line);
    return parsed ? 0 : parsed.error().code;
}

TEST(RecordLine, HeaderRoundTripsInItsOneSpelling) {
    auto parsed = parse_line(kHeader);
    ASSERT_TRUE(parsed.ok());
    const auto& header = std::get<LogFileHeader>(*parsed);
    EXPECT_EQ(header.pid, 4242u);
    EXPECT_EQ(header.channel, "_overflow");
    EXPECT_EQ(*render_header(header), kHeader);

    LogFileHeader upper = header;
    upper.session = "0F8FAD5B-D9CB-469F-A165-70867728950E";
    upper.started = "2024-05-01T12:00:00.000+02:00";
    EXPECT_EQ(*render_header(upper), kHeader);  // written canonical
}

struct LineCase {
    std::string line;
    std::int32_t code;
};

class RecordLineErrors : public ::testing::TestWithParam<LineCase> {};

TEST_P(RecordLineErrors, ReportTheFirstProblem) { EXPECT_EQ(error_code(GetParam().line), GetParam().code); }

const std::string kBase = "2024-05-01T10:00:00.000Z INFO seq=0 event=app.start ";

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordLineErrors,
    ::testing::Values(
        LineCase{kRecord, 0},
        LineCase{std::string(kHeader).replace(22, 8, "0F8FAD5B"), -32040},
        LineCase{std::string(kHeader).replace(std::string(kHeader).find("4242"), 4, "04242"), -32040},
        LineCase{std::string(kHeader).replace(std::string(kHeader).find(" app"), 1, "  "), -32041},
        LineCase{std::string(kHeader) + " ", -32041},
        LineCase{"#not a header", -32035},
        LineCase{"", -32035},
        LineCase{std::string(kRecord) + "\r", -32041},
        LineCase{"2024-05-01T10:00:00Z INFO seq=0 event=a msg=b", -32035},
        LineCase{"2024-05-01T12:00:00.000+02:00 INFO seq=0 event=a msg=b", -32035},
        LineCase{"2024-05-01T10:00:00.000Z info seq=0 event=a msg=b", -32045},
        LineCase{"2024-05-01T10:00:00.000Z", -32045},
        LineCase{kBase + "op=x msg=y", 0},
        LineCase{kBase + "msg=y op=x", -32038},
        LineCase{"2024-05-01T10:00:00.000Z INFO event=a seq=0 msg=b", -32043},
        LineCase{"2024-05-01T10:00:00.000Z INFO seq=01 event=a msg=b", -32044},
        LineCase{"2024-05-01T10:00:00.000Z INFO seq=18446744073709551615 event=a msg=b", 0},
        LineCase{"2024-05-01T10:00:00.000Z INFO seq=18446744073709551616 event=a msg=b", -32044},
        LineCase{kBase + "msg=\"hello\"", -32041},
        LineCase{kBase + "msg=\"\"", 0},
        LineCase{kBase + "msg=\"a\\u{1b}\"", 0},
        LineCase{kBase + "msg=\"a\\u{41}\"", -32042},
        LineCase{kBase + "msg=\"a\\x\"", -32042},
        LineCase{kBase + "msg=\"a\\u{1}\"", -32042},
        LineCase{kBase + "msg=\"a\tb\"", -32041},
        LineCase{kBase + "msg=\"a = b\"", 0},
        LineCase{kBase + "msg=\"open", -32041},
        LineCase{kBase + "msg=a=b", -32041},
        LineCase{kBase + "msg=a k=1 k=2", -32039},
        LineCase{kBase + "msg=a Key=1", -32037},
        LineCase{kBase + "msg=a 1k=1", -32038 + 1},
        LineCase{kBase + "msg=a " + std::string(65, 'k') + "=1", -32037},
        LineCase{"2024-05-01T10:00:00.000Z INFO seq=0 event=a\xC3\xA9 msg=b", -32041},
        LineCase{"2024-05-01T10:00:00.000Z INFO seq=0 event=\"a b\" msg=b", -32048}));

TEST(RecordLine, BudgetIsCheckedBeforeContent) {
    std::string line = kBase + "msg=x pad=";
    line.append(8191 - line.size(), 'a');
    EXPECT_EQ(error_code(line), 0);
    EXPECT_EQ(error_code(line + "a"), -32046);
}

TEST(RecordLine, RenderIsCanonicalWithTruncatedLast) {
    auto parsed = parse_line(kBase + "msg=\"tab\\u{09}\" zeta=1 truncated=1 alpha=\"x y\"");
    ASSERT_TRUE(parsed.ok());
    const auto& record = std::get<LogRecord>(*parsed);
    EXPECT_EQ(record.msg, "tab\t");
    EXPECT_EQ(render_record(record), kBase + "msg=\"tab\\t\" alpha=\"x y\" zeta=1 truncated=1");
}

TEST(EncodeValue, QuotesAndEscapesWhatIsNotBareSafe) {
    EXPECT_EQ(encode_value(""), "\"\"");
    EXPECT_EQ(encode_value("a/b:c@d+e_f-g.h"), "a/b:c@d+e_f-g.h");
    EXPECT_EQ(encode_value("a b"), "\"a b\"");
    EXPECT_EQ(encode_value("back\\slash \"q\""), "\"back\\\\slash \\\"q\\\"\"");
    EXPECT_EQ(encode_value("\x1B\xC2\x85\xC3\xA9"), "\"\\u{1B}\\u{85}\xC3\xA9\"");
    for (std::string_view value : {"", "x", "a b", "\x01\t\xC2\x9F z\"\\"}) {
        EXPECT_EQ(encoded_length(value), encode_value(value).size()) << value;
    }
}

// The shape is checked eight bytes at a time: every byte in every place of a canonical time
// is judged as a byte-by-byte reading of the shape would judge it.
TEST(Timestamps, EveryByteInEveryPlaceOfTheCanonicalShape) {
    const std::string shape = "dddd-dd-ddTdd:dd:dd.dddZ";
    const std::string valid = "2024-05-01T10:20:30.456Z";
    for (std::size_t at = 0; at < valid.size(); ++at) {
        for (int byte = 0; byte < 256; ++byte) {
            std::string text = valid;
            text[at] = static_cast<char>(byte);
            const bool digit = byte >= '0' && byte <= '9';
            bool shaped = shape[at] == 'd' ? digit : byte == shape[at];
            // Digits that make no real date or time.
            if (shaped && at == 5) shaped = byte == '0';
            if (shaped && at == 6) shaped = byte != '0';
            if (shaped && at == 8) shaped = byte <= '3';
            if (shaped && at == 9) shaped = byte != '0';
            if (shaped && at == 11) shaped = byte <= '2';
            if (shaped && at == 14) shaped = byte <= '5';
            if (shaped && at == 17) shaped = byte <= '6';
            EXPECT_EQ(is_canonical_timestamp(text), shaped) << text;
        }
    }
    EXPECT_FALSE(is_canonical_timestamp(valid.substr(0, 23)));
    EXPECT_FALSE(is_canonical_timestamp(valid + "Z"));
}

TEST(Timestamps, CanonicalFormTruncatesAndConvertsToUtc) {
    EXPECT_EQ(*canonical_timestamp("2024-05-01t10:00:00.123999z"), "2024-05-01T10:00:00.123Z");
    EXPECT_EQ(*canonical_timestamp("2024-05-01 01:30:00-02:30"), "2024-05-01T04:00:00.000Z");
    EXPECT_EQ(*canonical_timestamp("2016-12-31T23:59:60Z"), "2016-12-31T23:59:60.000Z");
    EXPECT_FALSE(canonical_timestamp("2024-02-30T00:00:00Z").ok());
    EXPECT_FALSE(canonical_timestamp("0000-01-01T00:00:00+01:00").ok());  // leaves year 0000
    EXPECT_FALSE(canonical_timestamp("2024-05-01T10:00:00").ok());
    // A leap second comes after every instant of the second before it.
    EXPECT_LT(*parse_rfc3339("2016-12-31T23:59:59.999Z"), *parse_rfc3339("2016-12-31T23:59:60.000Z"));
    EXPECT_LT(*parse_rfc3339("2016-12-31T23:59:60.500Z"), *parse_rfc3339("2017-01-01T00:00:00Z"));
}

TEST(Levels, LenientNames) {
    EXPECT_EQ(level_from_text("warning"), LogLevel::Warn);
    EXPECT_EQ(level_from_text("Fatal"), LogLevel::Error);
    EXPECT_EQ(level_from_text("verbose"), LogLevel::Info);
    EXPECT_EQ(level_from_text("trace"), LogLevel::Debug);
}

}  // namespace
}  // namespace ombly::diagnostics::record
