#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "json/value.h"
#include "json/writer.h"

namespace ombly::json {
namespace {

std::string text_of(const Value& value) {
    auto written = write(value);
    return written ? *written : "<" + written.error().description + ">";
}

TEST(JsonWriter, EscapesOnlyWhatJsonRequires) {
    EXPECT_EQ(text_of(Value("q\"b\\t\tu\x01/é")), R"("q\"b\\t\tu\u0001/é")");
    EXPECT_EQ(text_of(Value(std::string("\b\f\n\r\x1f\x7f", 6))), "\"\\b\\f\\n\\r\\u001f\x7f\"");
    EXPECT_EQ(text_of(Value(std::string("a\0b", 3))), R"("a\u0000b")");
}

TEST(JsonWriter, WritesIntegersExactlyAndFractionsShortest) {
    EXPECT_EQ(text_of(Value(std::numeric_limits<std::uint64_t>::max())), "18446744073709551615");
    EXPECT_EQ(text_of(Value(std::numeric_limits<std::int64_t>::min())), "-9223372036854775808");
    EXPECT_EQ(text_of(Value(0.1)), "0.1");
    EXPECT_EQ(text_of(Value(3.0)), "3.0");
    EXPECT_EQ(text_of(Value(1e300)), "1e300");
    EXPECT_EQ(text_of(Value(std::nan(""))), "null");
}

TEST(JsonWriter, RefusesTextThatIsNotUtf8InsteadOfWritingPartOfIt) {
    Object object;
    object.insert("path", Value(std::string("/home/\xFF\xFE")));
    auto written = write(Value(std::move(object)));
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().description, "path contains invalid UTF-8 characters");
    Object keyed;
    keyed.insert(std::string("\xC0\xAF"), Value(1));
    EXPECT_FALSE(write(Value(std::move(keyed))));
}

TEST(JsonObject, KeepsInsertionOrderAndReplacesInPlace) {
    Object object;
    for (int i = 0; i < 20; ++i) object.insert("k" + std::to_string(i), Value(i));
    object.insert("k3", Value("replaced"));
    EXPECT_EQ(object.size(), 20u);
    EXPECT_EQ(object.at_index(3).value, Value("replaced"));
    EXPECT_TRUE(object.erase("k0"));
    EXPECT_FALSE(object.contains("k0"));
    EXPECT_EQ(*object.find("k19"), Value(19));
    EXPECT_EQ(text_of(Value(object)).substr(0, 17), R"({"k1":1,"k2":2,"k)");
    Object copy = object;
    EXPECT_EQ(*copy.find("k10"), Value(10));
    EXPECT_EQ(copy, object);
}

TEST(JsonValue, AssigningAMemberToItsParentKeepsTheMember) {
    Value value = Value(Object{});
    value.as_object().insert("inner", Value(Array{Value(1), Value(2)}));
    value = std::move(*value.as_object().find("inner"));
    EXPECT_EQ(text_of(value), "[1,2]");
}

TEST(JsonValue, FindsValuesByPointer) {
    Object data;
    data.insert("exitCode", Value(128));
    data.insert("a/b", Value(Array{Value("x")}));
    Object root;
    root.insert("data", Value(std::move(data)));
    const Value value(std::move(root));
    EXPECT_EQ(*value.at_pointer("/data/exitCode"), Value(128));
    EXPECT_EQ(*value.at_pointer("/data/a~1b/0"), Value("x"));
    EXPECT_EQ(value.at_pointer("/data/missing"), nullptr);
    EXPECT_EQ(value.at_pointer("/data/a~1b/01"), nullptr);
    EXPECT_EQ(value.at_pointer(""), &value);
}

}  // namespace
}  // namespace ombly::json
