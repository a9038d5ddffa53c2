#include <gtest/gtest.h>

#include <string>

#include "core_fixture.h"
#include "diagnostics/log_event.h"
#include "json/writer.h"
#include "runtime/core_entry.h"
#include "workspace_fixture.h"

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

TEST(LogEvent, AddressesLoseTheirUserInformation) {
    // Each text goes in as the message, as the fields url and remote, and inside a list.
    const std::pair<std::string, std::string> cases[] = {
        {"fetch https://user:s3cr3t@host/r.git failed", "fetch https://<redacted>@host/r.git failed"},
        {"ssh://bob:s3cr3t@host/x", "ssh://<redacted>@host/x"},
        {"HTTPS://U:P@Host/x", "HTTPS://<redacted>@Host/x"},
        {"https://u:p@[::1]:8443/x", "https://<redacted>@[::1]:8443/x"},
        {"https://alice@host/x", "https://<redacted>@host/x"},
        {"https://me:p%40ss@host/x", "https://<redacted>@host/x"},
        {"from http://a:b@h1 to ftp://c@h2/", "from http://<redacted>@h1 to ftp://<redacted>@h2/"},
        {"user:pass@host:repo.git", "<redacted>@host:repo.git"},
        {"git@github.com:owner/repo.git", "git@github.com:owner/repo.git"},
        {"https://example.com/a@b", "https://example.com/a@b"},
    };
    Core core;
    for (const auto& [input, expected] : cases) {
        json::Object fields;
        fields.append_new("remote", json::Value(input));
        fields.append_new("remotes", json::Value(json::Array{json::Value(input)}));
        fields.append_new("url", json::Value(input));
        json::Object payload;
        payload.append_new("scope", json::Value("git.fetch"));
        payload.append_new("message", json::Value(input));
        payload.append_new("fields", json::Value(std::move(fields)));
        const json::Value answer =
            testing_support::call_core(core, "diagnostics.prepareLogEvent", *json::write(json::Value(std::move(payload))));
        for (const char* pointer :
             {"/data/message", "/data/fields/remote", "/data/fields/remotes/0", "/data/fields/url"}) {
            const json::Value* value = answer.at_pointer(pointer);
            ASSERT_NE(value, nullptr) << pointer;
            EXPECT_EQ(value->as_string(), expected) << pointer << " of " << input;
        }
    }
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
