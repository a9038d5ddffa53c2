// Stream sockets over the real loopback interface.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <thread>

#include "platform/net/stream_socket.h"

namespace ombly::platform::net {
namespace {

TEST(StreamSocket, AddressesParseAndKnowLoopback) {
    struct Case {
        std::string text;
        bool parses;
        bool loopback;
    };
    for (const Case& c : {Case{"127.0.0.1:4711", true, true}, Case{"127.8.9.10:1", true, true},
                          Case{"10.0.0.1:80", true, false}, Case{"[::1]:65535", true, true},
                          Case{"[2001:db8::1]:22", true, false}, Case{"localhost:80", false, false},
                          Case{"127.0.0.1:65536", false, false}, Case{"127.0.0.1:", false, false},
                          Case{"127.0.0.1", false, false}, Case{"[::1]", false, false},
                          Case{"127.0.0.1:+80", false, false}}) {
        const auto parsed = parse_socket_address(c.text);
        EXPECT_EQ(parsed.has_value(), c.parses) << c.text;
        if (parsed) EXPECT_EQ(is_loopback(*parsed), c.loopback) << c.text;
    }
}

TEST(StreamSocket, ALoopbackListenerServesAConnection) {
    auto listener = listen_on_loopback();
    ASSERT_TRUE(listener);
    auto waiting = accept_connection(listener->get());
    ASSERT_TRUE(waiting);
    EXPECT_FALSE(waiting->has_value());  // nobody has connected yet: no wait

    auto address_text = local_address(listener->get());
    ASSERT_TRUE(address_text);
    ASSERT_TRUE(address_text->starts_with("127.0.0.1:"));
    const auto address = parse_socket_address(*address_text);
    ASSERT_TRUE(address);
    auto client = connect_stream(*address, std::chrono::milliseconds(5000));
    ASSERT_TRUE(client);
    ASSERT_TRUE(set_stream_timeouts(client->get(), std::chrono::seconds(30), std::chrono::seconds(30)));

    std::optional<UniqueFd> server;
    while (!server) {  // the connection is complete once connect returned; accept sees it
        auto accepted = accept_connection(listener->get());
        ASSERT_TRUE(accepted);
        if (*accepted) server = std::move(**accepted);
    }
    EXPECT_EQ(*stream_state(server->get()), StreamState::Nothing);
    std::array<char, 16> buffer{};
    auto nothing = receive_some(server->get(), buffer);
    ASSERT_TRUE(nothing);
    EXPECT_FALSE(nothing->has_value());  // non-blocking, nothing sent yet

    ASSERT_TRUE(send_all(client->get(), "hello\n", std::nullopt));
    std::string got;
    while (got.size() < 6) {
        auto some = receive_some(server->get(), buffer);
        ASSERT_TRUE(some);
        if (*some) got.append(buffer.data(), **some);
    }
    EXPECT_EQ(got, "hello\n");

    ASSERT_TRUE(send_all(server->get(), "answer", std::chrono::milliseconds(5000)));
    server.reset();
    while (*stream_state(client->get()) == StreamState::Nothing) std::this_thread::yield();
    EXPECT_EQ(*stream_state(client->get()), StreamState::Data);  // a look takes nothing away
    std::string answer;
    for (;;) {
        auto some = receive_some(client->get(), buffer);
        ASSERT_TRUE(some);
        ASSERT_TRUE(some->has_value());  // the client blocks
        if (**some == 0) break;
        answer.append(buffer.data(), **some);
    }
    EXPECT_EQ(answer, "answer");
}

}  // namespace
}  // namespace ombly::platform::net
