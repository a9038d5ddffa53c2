#include <gtest/gtest.h>

#include <string>

#include "core_fixture.h"
#include "diagnostics/log_event.h"
#include "runtime/core_entry.h"

namespace ombly::diagnostics {
namespace {

TEST(LogEvent, ScopeIsSanitisedAndCategorised) {
    PreparedLogEvent prepared = log_event({"app/ui main", "m", {}});
    EXPECT_EQ(prepared.scope, "app_ui_main");
    EXPECT_EQ(log_event({std::string(200, 's'), "m", {}}).scope.size(), 120u);
    EXPECT_EQ(log_event({"Maven\xC3\xA9x", "m", {}}).scope, "Maven_x");
    EXPECT_EQ(log_event({"lsp.client", "m", {}}).category, "language");
}

TEST(LogEvent, FieldsAreBoundedByCountBudgetAndDepth) {
    std::map<std::string, json::Value> many;
    for (int i = 0; i < 30; ++i) many.emplace("k" + std::to_string(10 + i), json::Value(i));
    EXPECT_LE(log_event({"s", "m", many}).fields.size(), 24u);

    PreparedLogEvent big = log_event({"s", "m", {{"a", json::Value(std::string(5000, 'x'))}}});
    EXPECT_EQ(big.fields["a"].as_string().size(), 1022u);

    PreparedLogEvent secret = log_event({"s", "m", {{"resourceId", json::Value("v")}, {"access_token", json::Value(1)}}});
    EXPECT_EQ(secret.fields["resourceId"], json::Value("<redacted>"));
    EXPECT_EQ(secret.fields["access_token"], json::Value("<redacted>"));

    PreparedLogEvent collide = log_event({"s", "m", {{"a b", json::Value(1)}, {"a_b", json::Value(2)}}});
    EXPECT_EQ(collide.fields.size(), 1u);
    EXPECT_EQ(collide.fields["a_b"], json::Value(2));

    json::Value nested(json::Object{});
    for (int i = 0; i < 5; ++i) {
        json::Object outer;
        outer.insert("n", std::move(nested));
        nested = json::Value(std::move(outer));
    }
    PreparedLogEvent deep = log_event({"s", "m", {{"d", nested}}});
    EXPECT_EQ(*deep.fields["d"].at_pointer("/n/n/n/n"), json::Value("[max-depth]"));

    json::Array numbers;
    for (int i = 0; i < 30; ++i) numbers.push_back(json::Value(i));
    EXPECT_EQ(log_event({"s", "m", {{"a", json::Value(numbers)}}}).fields["a"].as_array().size(), 24u);
}

TEST(LogEvent, MessageIsRedactedOneLineAndBounded) {
    EXPECT_EQ(log_event({"s", "one\r\ntwo\nthree\rfour /home/bob/x", {}}).message,
              "one\\ntwo\\nthree\\rfour <HOME>/x");
    const std::string long_message = log_event({"s", std::string(3000, 'a'), {}}).message;
    EXPECT_EQ(long_message, std::string(2032, 'a') + "\xE2\x80\xA6[truncated]");
}

TEST(LogEvent, CommandRefusesBadPayloads) {
    testing_support::TestCore test;
    const std::string refused =
        R"({"id":null,"ok":false,"error":{"code":"invalid_request","message":"Invalid log event request"}})";
    EXPECT_EQ(test.core.handle(R"({"command":"diagnostics.prepareLogEvent","payload":{"scope":"s"}})"), refused);
    EXPECT_EQ(test.core.handle(
                  R"({"command":"diagnostics.prepareLogEvent","payload":{"scope":"s","message":"m","fields":null}})"),
              refused);
    EXPECT_EQ(test.core.handle(
                  R"({"command":"diagnostics.prepareLogEvent","payload":{"scope":"s","message":"m","level":1}})"),
              R"({"id":null,"ok":true,"data":{"category":"application","scope":"s","message":"m","fields":{}}})");
}

}  // namespace
}  // namespace ombly::diagnostics
