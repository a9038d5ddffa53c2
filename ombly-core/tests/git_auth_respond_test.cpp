// git.authRespond and remote.authRespond through the dispatcher: one registry, answers checked
// before they are delivered, payload failures without details.
#include <gtest/gtest.h>

#include "core_fixture.h"
#include "authentication/authentication_registry.h"
#include "runtime/core_entry.h"

namespace ombly {
namespace {

std::string respond_request(Core& core, std::string_view command, const std::string& payload) {
    return core.handle(R"({"id":"a","command":")" + std::string(command) + R"(","payload":)" + payload + "}");
}

TEST(AuthRespondCommands, AnswerCancelAndRefuse) {
    testing_support::TestCore test;
    auto pending = test.core.authentication().register_request();
    ASSERT_TRUE(pending);
    const std::string id = pending->request_id();
    EXPECT_EQ(respond_request(test.core, "git.authRespond", R"({"requestId":")" + id + R"(","answer":"a\nb"})"),
              R"({"id":"a","ok":true,"data":{"accepted":false}})");
    EXPECT_EQ(respond_request(test.core, "remote.authRespond", R"({"requestId":")" + id + R"(","answer":"pw"})"),
              R"({"id":"a","ok":true,"data":{"accepted":true}})");
    authentication::AuthenticationAnswer answer;
    ASSERT_EQ(pending->receiver().try_receive(answer), authentication::AnswerReceiver::State::Received);
    EXPECT_EQ(answer->view(), "pw");
    EXPECT_EQ(respond_request(test.core, "git.authRespond", R"({"requestId":")" + id + R"("})"),
              R"({"id":"a","ok":true,"data":{"accepted":false}})");

    auto cancelled = test.core.authentication().register_request();
    EXPECT_EQ(respond_request(test.core, "git.authRespond",
                              R"({"requestId":")" + cancelled->request_id() + R"(","answer":null})"),
              R"({"id":"a","ok":true,"data":{"accepted":true}})");
    ASSERT_EQ(cancelled->receiver().try_receive(answer), authentication::AnswerReceiver::State::Received);
    EXPECT_FALSE(answer.has_value());
}

TEST(AuthRespondCommands, PayloadFailuresCarryNoDetails) {
    testing_support::TestCore test;
    EXPECT_EQ(
        respond_request(test.core, "git.authRespond", R"({"answer":"x"})"),
        R"({"id":"a","ok":false,"error":{"code":"invalid_request","message":"Invalid Git authentication response"}})");
    EXPECT_EQ(
        respond_request(test.core, "remote.authRespond", R"({"requestId":7})"),
        R"({"id":"a","ok":false,"error":{"code":"invalid_request","message":"Invalid remote authentication response"}})");
}

}  // namespace
}  // namespace ombly
