#include <gtest/gtest.h>

#include <string>

#include "grammar/include_expansion.h"
#include "json/reader.h"

namespace ombly::grammar {
namespace {

json::Object tokenizer_of(std::string_view text) {
    auto value = json::parse(text, json::ReadOptions{});
    EXPECT_TRUE(value.ok()) << text;
    return value ? value->as_object() : json::Object{};
}

std::string plain_rules(std::size_t count) {
    std::string rules;
    for (std::size_t i = 0; i < count; ++i) rules += (i ? ",{}" : "{}");
    return rules;
}

// The count of `state`, or the failure message.
std::string expand(const json::Object& tokenizer, std::string_view state, ExpansionMemo& memo) {
    VisitingSet visiting;
    auto count = expanded_rule_count(state, tokenizer, visiting, memo);
    if (count) return std::to_string(*count);
    EXPECT_EQ(count.error().code, "plugin.grammar.invalid");
    EXPECT_EQ(count.error().field, std::optional<std::string>("grammar.tokenizer"));
    return count.error().message;
}

std::string expand(std::string_view text, std::string_view state) {
    ExpansionMemo memo;
    return expand(tokenizer_of(text), state, memo);
}

TEST(IncludeExpansion, CountsPlainRulesAndExpandsIncludes) {
    EXPECT_EQ(expand(R"({"a":[]})", "a"), "0");
    EXPECT_EQ(expand(R"({"a":[{"include":"b"},1,{"include":"@b"}],"b":["x","y","z"]})", "a"), "7");
    // Diamond: d counted through both b and c, no cycle.
    EXPECT_EQ(expand(R"({"a":[{"include":"b"},{"include":"c"}],"b":[{"include":"d"}],"c":[{"include":"d"}],"d":[1,2]})",
                     "a"),
              "4");
    // An include whose value is no string is a plain rule.
    EXPECT_EQ(expand(R"({"a":[{"include":5},{"include":null},{"other":"b"}]})", "a"), "3");
    // Only one at sign is dropped.
    EXPECT_EQ(expand(R"({"a":[{"include":"@@x"}],"@x":[1]})", "a"), "1");
    EXPECT_EQ(expand(R"({"a":[{"include":"@@x"}],"x":[1]})", "a"), "An include names an exact state.");
}

TEST(IncludeExpansion, RefusesCyclesAndInexactStates) {
    EXPECT_EQ(expand(R"({"a":[{"include":"a"}]})", "a"), "Tokenizer includes must not form a cycle.");
    EXPECT_EQ(expand(R"({"a":[{"include":"b"}],"b":[{"include":"a"}]})", "a"),
              "Tokenizer includes must not form a cycle.");
    EXPECT_EQ(expand(R"({"a":[{"include":"missing"}]})", "a"), "An include names an exact state.");
    EXPECT_EQ(expand(R"({"a":[{"include":"b"}],"b":{}})", "a"), "An include names an exact state.");
    EXPECT_EQ(expand(R"({"a":[{"include":"B"}],"b":[]})", "a"), "An include names an exact state.");
}

TEST(IncludeExpansion, LimitsEveryStateToTheExpandedMaximum) {
    const std::string full = R"({"b":[)" + plain_rules(4096) + "]";
    EXPECT_EQ(expand(full + "}", "b"), "4096");
    EXPECT_EQ(expand(R"({"b":[)" + plain_rules(4097) + "]}", "b"), "Expanded tokenizer exceeds 4096 rules.");
    EXPECT_EQ(expand(full + R"(,"a":[1,{"include":"b"}]})", "a"), "Expanded tokenizer exceeds 4096 rules.");
    // A cycle found in an earlier include is reported even though a later rule passes the limit.
    EXPECT_EQ(expand(full + R"(,"a":[{"include":"c"},{"include":"b"},{"include":"b"}],"c":[{"include":"c"}]})", "a"),
              "Tokenizer includes must not form a cycle.");
}

TEST(IncludeExpansion, TheMemoServesLaterStatesAndKeepsOnlyFinishedOnes) {
    const json::Object tokenizer = tokenizer_of(R"({"a":[{"include":"b"},{"include":"b"}],"b":[1,2,3],"c":[{"include":"b"}]})");
    ExpansionMemo memo;
    EXPECT_EQ(expand(tokenizer, "a", memo), "6");
    EXPECT_EQ(memo, (ExpansionMemo{{"a", 6}, {"b", 3}}));
    EXPECT_EQ(expand(tokenizer, "c", memo), "3");

    ExpansionMemo failed;
    EXPECT_EQ(expand(tokenizer_of(R"({"a":[{"include":"b"},{"include":"z"}],"b":[1]})"), "a", failed),
              "An include names an exact state.");
    EXPECT_EQ(failed, (ExpansionMemo{{"b", 1}}));
}

TEST(IncludeExpansion, LongIncludeChainsDoNotExhaustTheStack) {
    std::string text = "{";
    constexpr int kStates = 60000;
    for (int i = 0; i < kStates; ++i) {
        text += "\"s" + std::to_string(i) + "\":[" + (i + 1 < kStates ? "{\"include\":\"s" + std::to_string(i + 1) + "\"}" : "1") + "],";
    }
    text.back() = '}';
    EXPECT_EQ(expand(text, "s0"), "1");
}

}  // namespace
}  // namespace ombly::grammar
