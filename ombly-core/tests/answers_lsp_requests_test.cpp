#include <gtest/gtest.h>

#include <string>

#include "json/writer.h"
#include "lsp/builtin_responses.h"

namespace ombly {
namespace {

std::string text(const json::Value& value) {
    auto written = json::write(value);
    EXPECT_TRUE(written.ok());
    return written.ok() ? *written : std::string();
}

constexpr LspRangeResponse kRange{{0, 4}, {-1, 9}};
constexpr const char* kRangeText = R"("range":{"start":{"line":0,"utf16Column":4},"end":{"line":-1,"utf16Column":9}})";

TEST(AnswersLspRequests, TextAnswerServesEditsAndSnippets) {
    EXPECT_EQ(text(encode_lsp_edit_response("a\tb")), R"({"text":"a\tb"})");
    EXPECT_EQ(text(encode_lsp_edit_response("")), R"({"text":""})");
}

TEST(AnswersLspRequests, HoverIsNullWhenThereIsNothingToShow) {
    EXPECT_EQ(text(encode_lsp_hover_response(std::nullopt)), R"({"hover":null})");
    EXPECT_EQ(text(encode_lsp_hover_response(LspHover{"**x**", true, kRange})),
              std::string(R"({"hover":{"contents":"**x**","isMarkdown":true,)") + kRangeText + "}}");
}

TEST(AnswersLspRequests, CompletionItemsWriteNullKindAndDetail) {
    EXPECT_EQ(text(encode_lsp_completion_response({})), R"({"items":[]})");
    LspCompletionItem bare{.label = "foo", .insert_text = "fooBar", .text_edit = {kRange, "fooBar"}};
    LspCompletionItem full{.label = "bar", .insert_text = "bar", .kind = 6, .detail = "Current file symbol",
                           .text_edit = {kRange, "bar"}};
    EXPECT_EQ(text(encode_lsp_completion_response({bare, full})),
              std::string(R"({"items":[{"label":"foo","insertText":"fooBar","kind":null,"detail":null,"textEdit":{)") +
                  kRangeText + R"(,"newText":"fooBar"}},{"label":"bar","insertText":"bar","kind":6,)"
                  R"("detail":"Current file symbol","textEdit":{)" + kRangeText + R"(,"newText":"bar"}}]})");
}

TEST(AnswersLspRequests, NavigationLocations) {
    EXPECT_EQ(text(encode_lsp_navigation_response({})), R"({"locations":[]})");
    EXPECT_EQ(text(encode_lsp_navigation_response({{"/w/A.java", kRange, false, std::nullopt},
                                                   {"/jdk/String.java", kRange, true, "java.base/String.java"}})),
              std::string(R"({"locations":[{"filePath":"/w/A.java",)") + kRangeText +
                  R"(,"isReadOnly":false,"displayPath":null},{"filePath":"/jdk/String.java",)" + kRangeText +
                  R"(,"isReadOnly":true,"displayPath":"java.base/String.java"}]})");
}

}  // namespace
}  // namespace ombly
