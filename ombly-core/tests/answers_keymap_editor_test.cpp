#include <gtest/gtest.h>

#include <string>

#include "codec/codec.h"
#include "editor/line_edit_responses.h"
#include "json/reader.h"
#include "json/writer.h"
#include "keymap/context_plan.h"

namespace ombly {
namespace {

std::string text(const json::Value& value) {
    auto written = json::write(value);
    EXPECT_TRUE(written.ok());
    return written.ok() ? *written : std::string();
}

TEST(AnswersKeymapEditor, ContextPlanHasBothKeysAlways) {
    EXPECT_EQ(text(encode_keymap_context_plan({std::nullopt, keymap::ContextParseError{keymap::ContextParseErrorCode::TooLong, 4096}})),
              R"({"parsed":null,"error":{"code":"too_long","byteOffset":4096}})");
    EXPECT_EQ(text(encode_keymap_context_plan({keymap::ParsedContext{{}, {true}}, std::nullopt})),
              R"({"parsed":{"keys":[],"values":[true]},"error":null})");
    keymap::ParsedContext both{{"editorFocus", "textInputFocus"}, {false, false, false, true}};
    EXPECT_EQ(text(encode_keymap_context_plan({both, std::nullopt})),
              R"({"parsed":{"keys":["editorFocus","textInputFocus"],"values":[false,false,false,true]},"error":null})");
    EXPECT_EQ(text(encode_keymap_context_result(true)), R"({"matches":true})");
}

TEST(AnswersKeymapEditor, ParsedContextComesBack) {
    auto decoded = codec::decode<keymap::ParsedContext>(*json::parse(R"({"keys":["a"],"values":[false,true]})"));
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(*decoded, (keymap::ParsedContext{{"a"}, {false, true}}));
    auto wrong = codec::decode<keymap::ParsedContext>(*json::parse(R"({"keys":["a"],"values":[0,1]})"));
    ASSERT_FALSE(wrong.ok());
    EXPECT_EQ(wrong.error().description, "invalid type: integer `0`, expected a boolean");
    auto extra = codec::decode<keymap::ParsedContext>(*json::parse(R"({"keys":[],"values":[true],"x":1})"));
    ASSERT_FALSE(extra.ok());
    EXPECT_EQ(extra.error().description, "unknown field `x`, expected `keys` or `values`");
}

TEST(AnswersKeymapEditor, LineEditsAndCommentTokens) {
    EXPECT_EQ(text(encode_editor_line_edit_response({})), R"({"applied":false})");
    EXPECT_EQ(text(encode_editor_line_edit_response({true, "// a\n", 0, 2, 3, 0})),
              R"({"applied":true,"text":"// a\n","replacedStart":0,"replacedLength":2,"selectionStart":3,"selectionLength":0})");
    EXPECT_EQ(text(encode_comment_token_response(std::nullopt)), R"({"token":null})");
    EXPECT_EQ(text(encode_comment_token_response("--")), R"({"token":"--"})");
}

}  // namespace
}  // namespace ombly
