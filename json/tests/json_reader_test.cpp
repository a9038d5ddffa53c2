#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "json/reader.h"
#include "json/writer.h"

namespace ombly::json {
namespace {

std::string fault_of(std::string_view text, ReadOptions options = {}) {
    auto parsed = parse(text, options);
    if (parsed) return "parsed";
    return parsed.error().text();
}

struct FaultCase {
    const char* text;
    const char* fault;
};

TEST(JsonReader, DescribesEachFaultWithItsPosition) {
    const FaultCase cases[] = {
        {"", "EOF while parsing a value at line 1 column 0"},
        {"   ", "EOF while parsing a value at line 1 column 3"},
        {"\n\n  ", "EOF while parsing a value at line 3 column 2"},
        {"{\"a\":1} x", "trailing characters at line 1 column 9"},
        {"{\"a\":1,\"a\":2}", "duplicate field `a` at line 1 column 10"},
        {"{\"a\" 1}", "expected `:` at line 1 column 6"},
        {"{\"a\":1 \"b\":2}", "expected `,` or `}` at line 1 column 8"},
        {"[1 2]", "expected `,` or `]` at line 1 column 4"},
        {"[1,]", "trailing comma at line 1 column 4"},
        {"{\"a\":1,}", "trailing comma at line 1 column 8"},
        {"{1:2}", "key must be a string at line 1 column 2"},
        {"[tru]", "expected ident at line 1 column 5"},
        {"@", "expected value at line 1 column 1"},
        {"[1,\n  @]", "expected value at line 2 column 3"},
        {"\"abc", "EOF while parsing a string at line 1 column 4"},
        {"[1", "EOF while parsing a list at line 1 column 2"},
        {"{\"a\":1", "EOF while parsing an object at line 1 column 6"},
        {"\"a\\x\"", "invalid escape at line 1 column 4"},
        {"\"a\\u12G4\"", "invalid escape at line 1 column 7"},
        {"\"\x01\"", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 2"},
        {"01", "invalid number at line 1 column 2"},
        {"-x", "invalid number at line 1 column 2"},
        {"1.e3", "invalid number at line 1 column 3"},
        {"1e", "EOF while parsing a value at line 1 column 2"},
        {"1e400", "number out of range at line 1 column 5"},
        {"\"\\ud800\"", "lone leading surrogate in hex escape at line 1 column 8"},
        {"\"\\ud800\\u0041\"", "lone leading surrogate in hex escape at line 1 column 13"},
        {"\"\\udc00\"", "invalid unicode code point at line 1 column 7"},
        {"\"\xC3\x28\"", "invalid unicode code point at line 1 column 2"},
        {"\"\xE0\x80\xAF\"", "invalid unicode code point at line 1 column 2"},   // overlong
        {"\"\xED\xA0\x80\"", "invalid unicode code point at line 1 column 2"},   // encoded surrogate
        {"\"\xF4\x90\x80\x80\"", "invalid unicode code point at line 1 column 2"}, // above U+10FFFF
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fault_of(c.text), c.fault);
    }
}

TEST(JsonReader, NestingLimitCountsTheOutermostLevel) {
    ReadOptions options;
    options.max_depth = 3;
    EXPECT_EQ(fault_of("[[[1]]]", options), "parsed");
    EXPECT_EQ(fault_of("[{\"a\":[]}]", options), "parsed");
    EXPECT_EQ(fault_of("[[[[1]]]]", options), "recursion limit exceeded at line 1 column 4");
    EXPECT_EQ(fault_of("[{\"a\":[{}]}]", options), "recursion limit exceeded at line 1 column 8");
}

TEST(JsonReader, DeepInputWithinTheDefaultLimitDoesNotOverflowTheStack) {
    std::string deep(5000, '[');
    deep += std::string(5000, ']');
    EXPECT_EQ(fault_of(deep), "recursion limit exceeded at line 1 column 129");
}

TEST(JsonReader, DuplicateKeysMayBeAllowedWithTheLastOneWinning) {
    ReadOptions options;
    options.reject_duplicate_keys = false;
    auto parsed = parse(R"({"a":1,"b":2,"a":3})", options);
    ASSERT_TRUE(parsed);
    const Object& object = parsed->as_object();
    ASSERT_EQ(object.size(), 2u);
    EXPECT_EQ(object.at_index(0).key, "a");
    EXPECT_EQ(object.at_index(0).value, Value(3));
}

TEST(JsonReader, LastDuplicateWinsAlsoInLargeObjects) {
    ReadOptions options;
    options.reject_duplicate_keys = false;
    std::string text = "{";
    for (int i = 0; i < 100; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    text += "\"k5\":{\"inner\":[1,{\"k5\":0}]},\"k99\":-1}";
    auto parsed = parse(text, options);
    ASSERT_TRUE(parsed);
    const Object& object = parsed->as_object();
    EXPECT_EQ(object.size(), 100u);
    EXPECT_EQ(object.at_index(5).key, "k5");
    EXPECT_TRUE(object.at_index(5).value.is_object());
    EXPECT_EQ(*parsed->find("k99"), Value(-1));
}

TEST(JsonReader, NumbersKeepTheKindTheyWereWrittenIn) {
    auto parsed = parse("[0,18446744073709551615,-1,-9223372036854775808,1.5,1e2,18446744073709551616,-0,1e-400]");
    ASSERT_TRUE(parsed);
    const Array& items = parsed->as_array();
    EXPECT_EQ(items[0].kind(), Kind::Uint);
    EXPECT_EQ(items[1].as_uint(), UINT64_MAX);
    EXPECT_EQ(items[2].kind(), Kind::Int);
    EXPECT_EQ(items[3].as_int(), INT64_MIN);
    EXPECT_EQ(items[4].as_double(), 1.5);
    EXPECT_EQ(items[5].kind(), Kind::Double);
    EXPECT_EQ(items[6].kind(), Kind::Double);  // beyond u64: kept as a fraction, not wrapped
    EXPECT_EQ(items[7].kind(), Kind::Double);
    EXPECT_TRUE(std::signbit(items[7].as_double()));
    EXPECT_EQ(items[8].as_double(), 0.0);  // underflow reads as zero
}

TEST(JsonReader, DecodesEscapesAndSurrogatePairs) {
    auto parsed = parse(R"(["\"\\\/\b\f\n\r\t", "\u00e9\u20AC\ud83d\ude00", "é€😀"])");
    ASSERT_TRUE(parsed);
    const Array& items = parsed->as_array();
    EXPECT_EQ(items[0].as_string(), "\"\\/\b\f\n\r\t");
    EXPECT_EQ(items[1].as_string(), "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(items[2].as_string(), items[1].as_string());
}

TEST(JsonReader, LargeObjectsFindKeysAndRefuseDuplicatesThroughTheIndex) {
    std::string text = "{";
    for (int i = 0; i < 1000; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    std::string duplicated = text + "\"k500\":0}";
    text += "\"last\":true}";
    auto parsed = parse(text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed->find("k999"), Value(999));
    EXPECT_EQ(parsed->as_object().at_index(1000).key, "last");
    EXPECT_EQ(fault_of(duplicated).rfind("duplicate field `k500`", 0), 0u);
}

TEST(JsonRoundTrip, WritingWhatWasReadGivesTheSameText) {
    const char* texts[] = {
        R"({"b":1,"a":[true,false,null],"c":{"z":"x","y":-5}})",
        R"([18446744073709551615,-9223372036854775808,0.1,1.5,1e21,1e-7,2.0])",
        R"("\u0001\"\\é/")",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        auto parsed = parse(text);
        ASSERT_TRUE(parsed);
        auto written = write(*parsed);
        ASSERT_TRUE(written);
        EXPECT_EQ(*written, text);
    }
}

}  // namespace
}  // namespace ombly::json
