// The payloads of keymap.parseContext and keymap.evaluateContext, read from objects and from
// the array form.
#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "codec/codec.h"
#include "json/reader.h"
#include "keymap/context_requests.h"

namespace ombly::keymap {
namespace {

template <typename T>
Result<T, codec::DecodeError> decode_text(std::string_view text) {
    auto value = json::parse(text);
    EXPECT_TRUE(value.ok()) << text;
    return codec::decode<T>(value.ok() ? *value : json::Value());
}

// An empty `names` means the text must decode; otherwise the failure must name it.
struct Case {
    std::string_view json;
    std::string_view names;
};

template <typename T, std::size_t N>
void expect_cases(const Case (&cases)[N]) {
    for (const Case& c : cases) {
        auto decoded = decode_text<T>(c.json);
        if (c.names.empty()) {
            EXPECT_TRUE(decoded.ok()) << c.json << ": " << decoded.error().description;
            continue;
        }
        ASSERT_FALSE(decoded.ok()) << c.json;
        EXPECT_NE(decoded.error().description.find(c.names), std::string::npos) << c.json << ": " << decoded.error().description;
    }
}

TEST(KeymapContextRequests, ParseRequestFromObjectOrArray) {
    const Case cases[] = {
        {R"({"expression":"editorFocus && !inputFocus"})", ""},
        {R"(["editorFocus"])", ""},
        {R"([])", "invalid length 0"},      // the required member is missing from the short array
        {R"(["a","b"])", "2"},               // too long
        {R"({"expression":"a","extra":1})", "extra"},
        {R"({})", "expression"},
        {R"({"expression":null})", "unit value, expected a string"},
        {R"({"Expression":"a"})", "Expression"},  // keys are matched exactly
        {R"("a")", "string"},
    };
    expect_cases<ParseContextRequest>(cases);
    EXPECT_EQ(decode_text<ParseContextRequest>(R"(["x && y"])").value(), ParseContextRequest{"x && y"});
}

TEST(KeymapContextRequests, EvaluateRequestTakesABooleanContext) {
    const Case cases[] = {
        {R"({"parsed":{"keys":["a","b","c"],"values":[true]},"context":{"b":true,"a":false}})", ""},
        {R"({"parsed":{"keys":[],"values":[]},"context":{}})", ""},
        {R"([{"keys":["a"],"values":[false,true]},{"a":true}])", ""},
        {R"({"parsed":[["a"],[true,false]],"context":{}})", ""},  // the nested record in array form
        {R"({"parsed":{"keys":[],"values":[]},"context":{"a":1}})", "integer"},
        {R"({"parsed":{"keys":[],"values":[]},"context":{"a":null}})", "unit value, expected a boolean"},
        {R"({"parsed":{"keys":[],"values":[]},"context":null})", "unit value, expected a map"},
        {R"({"parsed":{"keys":[],"values":[]},"context":[true]})", "sequence"},
        {R"({"parsed":{"keys":[],"values":[]},"context":{},"more":true})", "more"},
        {R"({"parsed":{"keys":[],"values":[],"extra":0},"context":{}})", "extra"},
        {R"({"parsed":{"keys":[]},"context":{}})", "values"},
        {R"({"context":{}})", "parsed"},
        {R"({"parsed":{"keys":[],"values":[]}})", "context"},
        {R"([{"keys":[],"values":[]}])", "invalid length 1"},
    };
    expect_cases<EvaluateContextRequest>(cases);
    const auto decoded = decode_text<EvaluateContextRequest>(
        R"({"parsed":{"keys":["a","b","c"],"values":[true]},"context":{"b":true,"a":false}})");
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded->parsed, (ParsedContext{{"a", "b", "c"}, {true}}));
    EXPECT_EQ(decoded->context, (std::map<std::string, bool>{{"a", false}, {"b", true}}));
}

}  // namespace
}  // namespace ombly::keymap
