#include <gtest/gtest.h>

#include "json/writer.h"
#include "workspace/name_matching.h"
#include "workspace/search_expression.h"
#include "workspace/search_paging.h"

namespace ombly {
namespace {

using files::SearchExpression;
using files::SearchMatch;

struct NameCase {
    const char* query;
    const char* name;
    bool matched;
    std::optional<std::int32_t> degree;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
};

TEST(NameMatching, ScoresRunsWordStartsAndStems) {
    const std::string long_name = std::string(16, 'x') + "q";
    for (const NameCase& c : std::initializer_list<NameCase>{
             {"ab", "xAxb", false, std::nullopt, {}},
             {"fb", "FooBar", true, 10140, {{0, 1}, {3, 1}}},
             {"foo", "foo.txt", true, 40320, {{0, 3}}},
             {"bar", "foobar", true, 20300, {{3, 3}}},
             {"q", long_name.c_str(), true, 20099, {{16, 1}}},
             {"   ", "anything", false, std::nullopt, {}},
             {"b", "\xf0\x9f\x98\x80" "b", true, 20120, {{2, 1}}},
         }) {
        SCOPED_TRACE(std::string(c.query) + " / " + c.name);
        auto expression = SearchExpression::compile(c.query, false, false, false);
        SearchMatch hit;
        EXPECT_EQ(name_matching::match_name({c.query}, *expression, c.name, hit), c.matched);
        EXPECT_EQ(hit.matching_degree, c.degree);
        std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
        for (const auto& range : hit.name_match_ranges) ranges.emplace_back(range.start, range.length);
        EXPECT_EQ(ranges, c.ranges);
    }
}

TEST(SearchExpressions, MatchPlainWholeWordsAndRegularExpressions) {
    auto whole = SearchExpression::compile("log", false, true, false);
    EXPECT_FALSE(whole->is_match("catalog"));
    EXPECT_FALSE(whole->is_match("log_file"));
    EXPECT_TRUE(whole->is_match("log-file"));
    EXPECT_TRUE(whole->is_match("my LOG"));
    EXPECT_TRUE(whole->is_match("\xc3\xa9log"));
    auto regex = SearchExpression::compile("^A\\s+b$", false, true, true);
    EXPECT_TRUE(regex->is_match("a \xe2\x80\x83 B"));  // \s is Unicode-aware; case ignored
    EXPECT_FALSE(regex->whole_words());
    auto bad = SearchExpression::compile("(", false, false, true);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().message, "Invalid search expression");
    auto huge = SearchExpression::compile("\\pL{1000}", false, false, true);
    ASSERT_FALSE(huge);
    EXPECT_EQ(huge.error().details, "Compiled regex exceeds size limit of 10485760 bytes.");
}

TEST(SearchExpressions, ScanWholeTextsLikeLineByLine) {
    const std::string text = "alpha\r\nBeta beta\nfoo$\n\ngamma foo\n";
    for (const auto& [query, regular] : std::initializer_list<std::pair<const char*, bool>>{
             {"beta", false}, {"foo", false}, {"^$", true}, {"a$", true}, {"o\\$", true}, {"\\Afoo", true}}) {
        SCOPED_TRACE(query);
        auto expression = SearchExpression::compile(query, false, false, regular);
        std::vector<std::uint64_t> scanned, expected;
        expression->for_each_matching_line(text, [&](std::uint64_t line, std::string_view) {
            scanned.push_back(line);
            return true;
        });
        std::uint64_t number = 1;
        std::size_t start = 0;
        for (;;) {
            const std::size_t feed = text.find('\n', start);
            if (expression->is_match(std::string_view(text).substr(start, feed == std::string::npos ? text.npos : feed - start))) {
                expected.push_back(number);
            }
            if (feed == std::string::npos) break;
            start = feed + 1;
            ++number;
        }
        EXPECT_EQ(scanned, expected);
    }
}

SearchMatch file_hit(const char* path, std::int32_t degree) {
    SearchMatch hit{"file", path, std::nullopt, path};
    hit.matching_degree = degree;
    return hit;
}

TEST(SearchPaging, RanksKeepsOneProbeAndMovesThePosition) {
    search_paging::SearchPage page;
    std::vector<SearchMatch> ranked;
    for (auto hit : {file_hit("c", 1), file_hit("a", 5), file_hit("b", 5), file_hit("d", 0)}) {
        search_paging::insert_ranked(page, ranked, hit, 2);
    }
    ASSERT_EQ(ranked.size(), 3u);
    EXPECT_EQ(ranked[0].path, "a");
    search_paging::close_kind_page(page, "file", ranked, 2);
    EXPECT_FALSE(page.exhausted[0]);
    EXPECT_EQ(page.after[0]->path, "b");
    EXPECT_FALSE(search_paging::accepts_after_cursor(page, file_hit("b", 5)));
    EXPECT_TRUE(search_paging::accepts_after_cursor(page, file_hit("c", 1)));
    const std::string cursor = search_paging::encode_search_cursor(page);
    EXPECT_EQ(cursor,
              R"({"fingerprint":"","after":[{"degree":5,"path":"b","line":null,"symbol":null},null,null,null],)"
              R"("exhausted":[false,false,false,false]})");
    EXPECT_TRUE(search_paging::decode_search_cursor(cursor));
    EXPECT_FALSE(search_paging::decode_search_cursor(cursor + " x"));
}

TEST(SearchMatches, WriteTheirKeysInOrder) {
    SearchMatch hit{"type", "a/B.java", 3, "class B", {{0, 1}}, "B", 40000, false};
    EXPECT_EQ(json::write(files::to_json(hit)).value(),
              R"({"kind":"type","path":"a/B.java","line":3,"preview":"class B","symbolName":"B",)"
              R"("nameMatchRanges":[{"start":0,"length":1}],"matchingDegree":40000,"isIgnored":false})");
    EXPECT_EQ(json::write(files::to_json(SearchMatch{"file", "x", std::nullopt, "x"})).value(),
              R"({"kind":"file","path":"x","line":null,"preview":"x"})");
}

}  // namespace
}  // namespace ombly
