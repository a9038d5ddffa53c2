// The typed road into the core: the envelope it writes, how each kind of reply reads back, and
// that a real core answers through it.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "git/wire/read_repository_requests.h"
#include "git/wire/watch_context.h"
#include "shell/core_client.h"

namespace ombly::desktop {
namespace {

CoreClient replying(std::string reply, std::string* sent = nullptr) {
    return CoreClient([reply = std::move(reply), sent](std::string_view request) {
        if (sent) *sent = request;
        return reply;
    });
}

TEST(CoreClient, WritesTheEnvelopeWithItsOptionsInOrder) {
    std::string sent;
    auto plain = replying(R"({"ok":true,"data":null})", &sent);
    ASSERT_TRUE((plain.call<json::Value>("git.watchContext", git::wire::GitWatchContextRequest{"/r"})));
    EXPECT_EQ(sent, R"({"command":"git.watchContext","payload":{"root":"/r"}})");
    ASSERT_TRUE((plain.call<json::Value>("git.watchContext", git::wire::GitWatchContextRequest{"/r"}, {"w1", 5})));
    EXPECT_EQ(sent, R"({"id":"w1","command":"git.watchContext","payload":{"root":"/r"},"timeoutMilliseconds":5})");
    CoreCallOptions all{"i", 9, "op", json::Value(json::Object{})};
    ASSERT_TRUE((plain.call<json::Value>("git.watchContext", git::wire::GitWatchContextRequest{"/r"}, all)));
    EXPECT_EQ(sent, R"({"id":"i","operationId":"op","gitExecution":{},"command":"git.watchContext",)"
                    R"("payload":{"root":"/r"},"timeoutMilliseconds":9})");
}

TEST(CoreClient, EachKindOfFailureKeepsItsText) {
    using Kind = CoreCallError::Kind;
    struct Case {
        const char* reply;
        Kind kind;
        const char* text;
        std::optional<std::string> message;
    };
    const Case cases[] = {
        {"not json", Kind::Unreadable, "expected ident at line 1 column 2", std::nullopt},
        {R"({"ok":false})", Kind::Refused, "null", std::nullopt},
        {R"([true])", Kind::Refused, "null", std::nullopt},
        {R"({"ok":"true","error":{"code":"x"}})", Kind::Refused, R"({"code":"x"})", std::nullopt},
        {R"({"ok":false,"error":{"code":"cancelled","message":"Stopped"}})", Kind::Refused,
         R"({"code":"cancelled","message":"Stopped"})", "Stopped"},
        {R"({"ok":true,"data":{"repositoryRoot":7}})", Kind::Undecodable,
         "invalid type: integer `7`, expected a string", std::nullopt},
    };
    for (const Case& c : cases) {
        auto answer = replying(c.reply).call<std::optional<git::wire::GitWatchContext>>("git.watchContext",
                                                                             git::wire::GitWatchContextRequest{"/r"});
        ASSERT_FALSE(answer) << c.reply;
        EXPECT_EQ(answer.error().kind, c.kind) << c.reply;
        EXPECT_EQ(answer.error().text.rfind(c.text, 0), 0u) << c.reply << ": " << answer.error().text;
        EXPECT_EQ(answer.error().message(), c.message) << c.reply;
    }
}

TEST(CoreClient, ARequestThatCannotBeWrittenNeverReachesTheCore) {
    bool reached = false;
    CoreClient client([&](std::string_view) {
        reached = true;
        return std::string(R"({"ok":true})");
    });
    auto answer = client.call<json::Value>("git.watchContext", git::wire::GitWatchContextRequest{std::string("/r\xff")});
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error().kind, CoreCallError::Kind::Unwritable);
    EXPECT_FALSE(reached);
}

TEST(CoreClient, PassedOnRepliesKeepTheCoresOwnText) {
    const std::string text = R"({"id":null,"ok":true,"data":{"revision":3}})";
    const CoreReply reply = replying(text).send(json::Value(json::Object{}));
    EXPECT_EQ(reply.text(), text);
    EXPECT_TRUE(reply.ok());
    ASSERT_NE(reply.data_member(), nullptr);
    EXPECT_EQ(reply.data_member()->find("revision")->as_uint(), 3u);
}

TEST(CoreClient, ARealCoreAnswersThroughIt) {
    Core core;
    auto unknown = CoreClient(core).call<json::Value>("no.such.command", json::Value(json::Object{}));
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error().kind, CoreCallError::Kind::Refused);
    EXPECT_TRUE(unknown.error().message().has_value()) << unknown.error().text;
    // A folder outside any work tree has no watch context: the answer is null.
    auto context = CoreClient(core).call<std::optional<git::wire::GitWatchContext>>(
        "git.watchContext", git::wire::GitWatchContextRequest{::testing::TempDir()});
    ASSERT_TRUE(context) << context.error().text;
    EXPECT_FALSE(context->has_value());
}

}  // namespace
}  // namespace ombly::desktop
