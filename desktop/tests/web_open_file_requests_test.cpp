// Pending open-file requests of plugin pages leave the table when their registration ends, and
// a waiter then learns that no answer will come.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

#include "web/open_file_requests.h"

namespace ombly::web {
namespace {

struct Pending {
    OpenFileRequest request;
    logging::ReplyReceiver<OpenFileAcknowledgement> receiver;
};

Pending pending_request(std::string path) {
    auto [sender, receiver] = logging::make_reply_channel<OpenFileAcknowledgement>();
    return {OpenFileRequest{"acme.viewer", std::move(path), std::move(sender)}, std::move(receiver)};
}

TEST(WebOpenFileRequests, EndingARegistrationRemovesOnlyItsRequest) {
    auto table = std::make_shared<OpenFileRequestTable>();
    auto first = pending_request("/w/a.txt");
    auto second = pending_request("/w/b.txt");
    ASSERT_TRUE(table->add("r1", std::move(first.request)).value());
    ASSERT_TRUE(table->add("r2", std::move(second.request)).value());
    EXPECT_FALSE(table->add("r2", OpenFileRequest{"x", "y", std::nullopt}).value()) << "ids are unique";

    std::optional<OpenFileRequestRegistration> timed_out;
    timed_out.emplace(table, "r1");
    OpenFileRequestRegistration still_pending(table, "r2");
    timed_out.reset();

    EXPECT_FALSE(table->contains("r1"));
    EXPECT_TRUE(table->contains("r2"));
    EXPECT_EQ(table->size(), 1u);
    // The waiter of the released request hears that the channel closed; no deadline is needed.
    EXPECT_EQ(first.receiver.wait(std::nullopt), logging::ReplyWait::Closed);
    EXPECT_EQ(second.receiver.wait(std::chrono::steady_clock::now()), logging::ReplyWait::TimedOut);
}

TEST(WebOpenFileRequests, AnsweredOrUnknownRequestsReleaseQuietly) {
    auto table = std::make_shared<OpenFileRequestTable>();
    auto pending = pending_request("/w/a.txt");
    ASSERT_TRUE(table->add("r1", std::move(pending.request)).value());
    {
        OpenFileRequestRegistration registration(table, "r1");
        auto request = table->take("r1");  // the acknowledgement arrives
        ASSERT_TRUE(request && request->answer);
        request->answer->send({.opened = true});
    }
    EXPECT_EQ(pending.receiver.wait(std::nullopt), logging::ReplyWait::Answered);
    EXPECT_TRUE(pending.receiver.take().opened);
    { OpenFileRequestRegistration never_added(table, "r9"); }
    EXPECT_EQ(table->size(), 0u);
}

TEST(WebOpenFileRequests, ReleasedFromAnotherThreadWhileTheWaiterListens) {
    auto table = std::make_shared<OpenFileRequestTable>();
    auto pending = pending_request("/w/a.txt");
    ASSERT_TRUE(table->add("r1", std::move(pending.request)).value());
    auto registration = std::make_unique<OpenFileRequestRegistration>(table, "r1");
    std::thread page_closed([&] { registration.reset(); });
    EXPECT_EQ(pending.receiver.wait(std::nullopt), logging::ReplyWait::Closed);
    page_closed.join();
    EXPECT_FALSE(table->contains("r1"));
}

}  // namespace
}  // namespace ombly::web
