// History records, the date rule and the history date query.
#include <gtest/gtest.h>

#include "git/history/history_query.h"
#include "git/history/history_record.h"
#include "json/reader.h"

namespace ombly {
namespace {

constexpr std::int64_t kMay1st1145Utc = 1714563900;  // 2024-05-01T11:45:00Z

TEST(GitHistoryRecords, DateRule) {
    EXPECT_EQ(git::history::history_date_unix_seconds("2024/05/01 13:45", 120), kMay1st1145Utc);
    EXPECT_EQ(git::history::history_date_unix_seconds("2024/05/01 13:45", -330), kMay1st1145Utc + 7 * 3600 + 30 * 60);
    EXPECT_EQ(git::history::history_date_unix_seconds("2024/05/01 13:45", 1440), std::nullopt);
    EXPECT_EQ(git::history::history_date_unix_seconds("1970/01/01 00:00", 60), -3600);
    EXPECT_EQ(git::history::history_date_unix_seconds("2024/01/01 00:30", 60), 1704065400);
    EXPECT_EQ(git::history::history_date_unix_seconds("2024-05-01T13:45:00Z", std::nullopt), kMay1st1145Utc + 7200);
    EXPECT_EQ(git::history::history_date_unix_seconds("2024-05-01T13:45:00.75+02:00", std::nullopt), kMay1st1145Utc);
    EXPECT_EQ(git::history::history_date_unix_seconds("2024-05-01T13:45:00Z", 0), std::nullopt);
    EXPECT_EQ(git::history::history_date_unix_seconds("2024/05/01 13:45", std::nullopt), std::nullopt);
    EXPECT_EQ(git::history::history_date_unix_seconds("2024/02/30 10:00", 0), std::nullopt);
}

TEST(GitHistoryRecords, ParsesRecordLines) {
    const auto entry = git::history::parse_history_record("h\x1fs\x1fp1 p2\x1f" "A\x1f" "a@x\x1f" "2024/05/01 13:45 +0200\x1fsubj\x1fHEAD -> main");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->parent_hashes, (std::vector<std::string>{"p1", "p2"}));
    EXPECT_EQ(entry->date, "2024/05/01 13:45");
    EXPECT_EQ(entry->date_utc_offset_minutes, 120);
    EXPECT_EQ(entry->date_unix_seconds, kMay1st1145Utc);
    EXPECT_EQ(entry->decorations, "HEAD -> main");

    const auto root = git::history::parse_history_record("h\x1fs\x1f\x1f" "A\x1f" "a\x1f" "2024/05/01 13:45 -0530\x1fsubj\x1f\x1f" "extra");
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->parent_hashes.empty());
    EXPECT_EQ(root->date_utc_offset_minutes, -330);
    EXPECT_EQ(root->decorations, "");

    const auto unreadable = git::history::parse_history_record("h\x1fs\x1f\x1f" "A\x1f" "a\x1f" "2024/05/01 13:45 +2400\x1fsubj\x1f");
    ASSERT_TRUE(unreadable);
    EXPECT_EQ(unreadable->date, "2024/05/01 13:45 +2400");
    EXPECT_FALSE(unreadable->date_utc_offset_minutes);
    EXPECT_FALSE(unreadable->date_unix_seconds);
    EXPECT_FALSE(git::history::parse_history_record("h\x1fs\x1f\x1f" "A\x1f" "a\x1f" "d\x1fsubj"));
}

json::Value query(std::string_view text) { return *json::parse(text, {}); }

std::string matching(std::string_view text) {
    auto answer = git::history::match_history_dates(query(text));
    if (!answer) return "error: " + answer.error().message;
    std::string ids;
    for (const json::Value& id : answer->find("matchingIds")->as_array()) ids += id.as_string() + ",";
    return ids;
}

TEST(GitHistoryRecords, DateQueryMatchesTheWindow) {
    const std::string entries = R"([
        {"id":"at-after","date":"2024/05/01 13:45","utcOffsetMinutes":120},
        {"id":"fallback","date":"garbage","fallbackUnixSeconds":1714563950.5},
        {"id":"offset-blocks-fallback","date":"garbage","utcOffsetMinutes":0,"fallbackUnixSeconds":1714563950},
        {"id":"at-before","date":"2024-05-01T11:46:00Z","extra":1}])";
    EXPECT_EQ(matching(R"({"entries":)" + entries + R"(,"afterUnixSeconds":1714563900,"beforeUnixSeconds":1714563960})"),
              "at-after,fallback,");
    EXPECT_EQ(matching(R"({"entries":)" + entries + "}"), "at-after,fallback,at-before,");
    for (const char* refused : {R"({"entries":[{"id":"a","date":"x"},{"id":"a","date":"y"}]})", R"({"entries":[{"id":"","date":"x"}]})",
                                R"({"entries":[{"id":"a","date":"x","utcOffsetMinutes":2.0}]})", R"({"entries":{}})",
                                R"({"entries":[{"id":"a","date":"x","utcOffsetMinutes":2147483648}]})"}) {
        EXPECT_EQ(matching(refused), "error: Invalid Git history date query") << refused;
    }
    std::string many = R"({"entries":[)";
    for (int i = 0; i < 4097; ++i) many += std::string(i ? "," : "") + R"({"id":")" + std::to_string(i) + R"(","date":"x"})";
    EXPECT_EQ(matching(many + "]}"), "error: Invalid Git history date query");
}

}  // namespace
}  // namespace ombly
