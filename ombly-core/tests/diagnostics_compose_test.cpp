#include <gtest/gtest.h>

#include <string>

#include "diagnostics/filter_compose.h"

namespace ombly::diagnostics::filter {
namespace {

struct Case {
    std::string expression;
    FilterTerm term;
    std::string expected;  // "!" for the error
};

class ComposeLogFilter : public ::testing::TestWithParam<Case> {};

TEST_P(ComposeLogFilter, MergesOrRefuses) {
    auto result = compose_log_filter(GetParam().expression, GetParam().term);
    if (GetParam().expected == "!") {
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().code, -32060);
        EXPECT_EQ(result.error().message, "Invalid log filter expression");
    } else {
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(*result, GetParam().expected);
    }
}

using K = FilterTermKind;

INSTANTIATE_TEST_SUITE_P(
    Cases, ComposeLogFilter,
    ::testing::Values(Case{"", {K::Op, {}, "build", false}, "op:build"},
                      Case{"   ", {K::Op, {}, "build", false}, "   op:build"},
                      Case{"level>=warn op:a", {K::Op, {}, "b", false}, "level>=warn op:b"},
                      Case{"op:a op:c", {K::Op, {}, "b", false}, "op:b "},
                      Case{"op:a ", {K::Event, {}, "x", false}, "op:a event:x"},
                      Case{"op:a", {K::Op, {}, "a", true}, "op:a -op:a"},
                      Case{"-op:A", {K::Op, {}, "a", true}, "-op:A"},
                      Case{"-/Err/", {K::Regex, {}, "err", true}, "-/Err/ -/err/"},
                      Case{"foo bar", {K::Text, {}, "hello", false}, "\"hello\" "},
                      Case{"", {K::Field, "Status", "a b", false}, "Status:\"a b\""},
                      Case{"", {K::Level, {}, "WRN", false}, "level:WRN"},
                      Case{"", {K::Op, "k", "a", false}, "!"}, Case{"", {K::Field, {}, "a", false}, "!"},
                      Case{"", {K::Op, {}, "", false}, "!"}, Case{"", {K::Level, {}, "Warning", false}, "!"},
                      Case{"", {K::Regex, {}, "a/ b", false}, "!"}, Case{"x op:", {K::Op, {}, "a", false}, "!"},
                      Case{std::string(1020, 'a'), {K::Op, {}, "abc", false}, "!"}));

}  // namespace
}  // namespace ombly::diagnostics::filter
