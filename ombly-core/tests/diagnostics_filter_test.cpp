#include <gtest/gtest.h>

#include <string>

#include <re2/re2.h>

#include "diagnostics/filter.h"

namespace ombly::diagnostics::filter {
namespace {

struct Parsed {
    std::string kinds;   // one letter per term: a=level_at_least l=level o=op e=event c=channel r=regex f=field t=text
    std::string values;  // term values joined by "|"
    std::string errors;  // error codes joined by "|"
};

Parsed summarise(std::string_view expression) {
    const CompiledFilter filter = parse_filter(expression);
    Parsed parsed;
    for (const CompiledFilterTerm& term : filter.terms) {
        parsed.kinds.push_back("aloecrft"[static_cast<int>(term.kind)]);
        if (!parsed.values.empty()) parsed.values.push_back('|');
        parsed.values.append(term.negate ? "-" : "").append(term.value);
    }
    for (const FilterError& error : filter.errors) {
        if (!parsed.errors.empty()) parsed.errors.push_back('|');
        parsed.errors.append(error.code);
    }
    return parsed;
}

struct Case {
    std::string expression;
    std::string kinds;
    std::string values;
    std::string errors;
};

class ParseFilter : public ::testing::TestWithParam<Case> {};

TEST_P(ParseFilter, TermsAndErrors) {
    const Parsed parsed = summarise(GetParam().expression);
    EXPECT_EQ(parsed.kinds, GetParam().kinds);
    EXPECT_EQ(parsed.values, GetParam().values);
    EXPECT_EQ(parsed.errors, GetParam().errors);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseFilter,
    ::testing::Values(Case{"", "", "", ""}, Case{" \t\xE3\x80\x80 ", "", "", ""}, Case{"-foo", "t", "-foo", ""},
                      Case{"- x", "tt", "-|x", ""}, Case{"--x", "t", "--x", ""},
                      Case{"LEVEL>=Wrn Level:ERR", "al", "warn|error", ""}, Case{"level>=", "", "", "emptyValue"},
                      Case{"level>=trace", "", "", "invalidLevel"},
                      Case{"level=warn op=x event=x channel=x", "", "", "invalidOperator|invalidOperator|invalidOperator|invalidOperator"},
                      Case{"seq=42 Seq:42", "ff", "42|42", ""}, Case{"foo-bar:x :x", "tt", "foo-bar:x|:x", ""},
                      Case{"op: op:a:b", "o", "a:b", "emptyValue"}, Case{"k:\"a b\"", "f", "a b", ""},
                      Case{"k:\"a\\\"b\\\\c\"", "f", "a\"b\\c", ""}, Case{"k:\"a\\nb\"", "", "", "invalidEscape"},
                      Case{"x \"open rest", "t", "x", "unterminatedQuote"}, Case{"ab\"c d", "", "", "invalidQuote"},
                      Case{"/a b/", "r", "a b", ""}, Case{"/a/ b", "rt", "a|b", ""},
                      Case{"/a/b /abc x", "", "", "unterminatedRegex|unterminatedRegex"}, Case{"//", "", "", "emptyValue"},
                      Case{"/(a/", "", "", "invalidRegex"}, Case{"/a\\/b/", "r", "a\\/b", ""},
                      Case{"/" + std::string(256, 'a') + "/", "r", std::string(256, 'a'), ""},
                      Case{"/" + std::string(257, 'a') + "/", "", "", "regexTooLong"},
                      Case{"op: ok -level>=x", "t", "ok", "emptyValue|invalidLevel"}));

TEST(ParseFilter, LengthGateAndPositions) {
    const CompiledFilter too_long = parse_filter(std::string(1025, 'a'));
    ASSERT_EQ(too_long.errors.size(), 1u);
    EXPECT_EQ(too_long.errors[0].code, "expressionTooLong");
    EXPECT_EQ(too_long.errors[0].end, 0u);
    EXPECT_TRUE(too_long.terms.empty());

    const std::string accented = "\xC3\xA9 x";
    const CompiledFilter filter = parse_filter(accented);
    ASSERT_EQ(filter.terms.size(), 2u);
    EXPECT_EQ(filter.terms[1].start, 3u);
    EXPECT_EQ(utf16_offset(accented, filter.terms[1].start), 2u);
    const CompiledFilter astral = parse_filter("\xF0\x9F\x98\x80 level:no");
    ASSERT_EQ(astral.errors.size(), 1u);
    EXPECT_EQ(astral.errors[0].start, 3u);
}

TEST(ParseFilter, RegexClassesAreUnicode) {
    const auto pattern = compile_user_pattern("caf\\w\\s\\d");
    ASSERT_NE(pattern, nullptr);
    EXPECT_TRUE(RE2::PartialMatch("CAF\xC3\x89\xC2\xA0\xD9\xA3", *pattern));  // É, no-break space, Arabic three
    EXPECT_EQ(compile_user_pattern("a{1000}{1000}"), nullptr);             // over the size limit
}

LogRecord sample(std::optional<std::string> op = std::nullopt) {
    LogRecord record;
    record.ts = "2024-05-01T10:00:00.000Z";
    record.level = LogLevel::Warn;
    record.seq = 312;
    record.event = "vcs.git.command";
    record.op = std::move(op);
    record.msg = "BUILD Failed";
    record.context = {{"status", "not_ok"}, {"path", "a\"b"}};
    return record;
}

bool matches(std::string_view expression, const LogRecord& record, std::string_view channel = "lsp/java") {
    const CompiledFilter filter = parse_filter(expression);
    EXPECT_TRUE(filter.errors.empty()) << expression;
    return filter_matches(filter.terms, record, channel);
}

TEST(FilterMatches, EachKindAndNegation) {
    const LogRecord plain = sample();
    const LogRecord built = sample("build.compile");
    EXPECT_TRUE(matches("", plain));
    EXPECT_FALSE(matches("op:x", plain));
    EXPECT_TRUE(matches("-op:x", plain));
    EXPECT_TRUE(matches("op:Build", built));
    EXPECT_FALSE(matches("op:Build", sample("rebuild")));
    EXPECT_TRUE(matches("channel:lsp", plain));
    EXPECT_FALSE(matches("channel:lsp", plain, "vcs"));
    EXPECT_TRUE(matches("level>=warn -level:error level:WRN", plain));
    EXPECT_TRUE(matches("seq:12", plain));
    EXPECT_TRUE(matches("Status:OK", plain));
    EXPECT_FALSE(matches("missing:x", plain));
    EXPECT_TRUE(matches("-missing:x", plain));
    EXPECT_TRUE(matches("/build f/", plain));
    EXPECT_TRUE(matches("\"command build\"", built));  // spans the event and the operation
    EXPECT_TRUE(matches("\"a\\\\\\\"b\"", plain));  // the context rendering escapes the quote
    EXPECT_TRUE(matches("event:VCS.git", plain));
}

}  // namespace
}  // namespace ombly::diagnostics::filter
