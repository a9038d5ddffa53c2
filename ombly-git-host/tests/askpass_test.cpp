// The askpass road end to end with the real helper program, and the endpoint's bounds with a
// raw loopback client.
#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "build_paths.h"
#include "authentication/askpass_client.h"
#include "authentication/askpass_endpoint.h"
#include "authentication/authentication_registry.h"
#include "authentication/wire_request.h"
#include "platform/net/stream_socket.h"
#include "platform/process/bounded_run.h"
#include "platform/process/unique_fd.h"

namespace ombly::authentication {
namespace {

using namespace std::chrono_literals;

struct HelperRun {
    platform::BoundedRunResult result;
    std::vector<AuthenticationPrompt> prompts;
};

// Runs the helper with `prompt` against `listener`, answering each prompt with `answer`
// (none cancels).
HelperRun run_helper(AuthenticationRegistry& registry, AskpassListener& listener, const std::string& prompt,
                     std::optional<std::string> answer, std::optional<std::string> token_override = std::nullopt) {
    platform::Command command{OMBLY_GIT_ASKPASS, {prompt}};
    EXPECT_TRUE(listener.configure_environment(command));
    if (token_override) command.set_env("OMBLY_GIT_ASKPASS_TOKEN", *token_override);
    HelperRun run;
    platform::BoundedRunHooks hooks;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    hooks.on_cycle = [&] {
        auto polled = listener.poll();
        EXPECT_TRUE(polled);
        for (AuthenticationPrompt& p : *polled) {
            EXPECT_TRUE(
                registry.respond(p.request_id, answer ? AuthenticationAnswer(SecretText(*answer)) : std::nullopt));
            run.prompts.push_back(std::move(p));
        }
        return std::chrono::steady_clock::now() < deadline;
    };
    run.result = platform::run_bounded(command, std::nullopt, hooks);
    return run;
}

TEST(AskpassEndToEnd, TheAnswerIsPrintedByTheHelper) {
    AuthenticationRegistry registry;
    auto listener = AskpassListener::bind(registry);
    ASSERT_TRUE(listener);
    const auto run = run_helper(registry, *listener, "Password for 'https://me@host': ", "abc");
    EXPECT_TRUE(run.result.completed());
    EXPECT_EQ(run.result.exit_code, 0u);
    EXPECT_EQ(run.result.stdout_bytes, "abc\n");
    ASSERT_EQ(run.prompts.size(), 1u);
    EXPECT_EQ(run.prompts[0].prompt, "Password for 'https://me@host': ");
    EXPECT_EQ(run.prompts[0].attempt, 1u);
    EXPECT_TRUE(run.prompts[0].secret);
    EXPECT_EQ(run.prompts[0].request_id.size(), 64u);
}

TEST(AskpassEndToEnd, ACancelledPromptEndsTheHelperWithoutOutput) {
    AuthenticationRegistry registry;
    auto listener = AskpassListener::bind(registry);
    ASSERT_TRUE(listener);
    const auto run = run_helper(registry, *listener, "Username: ", std::nullopt);
    EXPECT_EQ(run.result.exit_code, 1u);
    EXPECT_EQ(run.result.stdout_bytes, "");
    ASSERT_EQ(run.prompts.size(), 1u);
    EXPECT_FALSE(run.prompts[0].secret);
}

TEST(AskpassEndToEnd, AWrongTokenGetsNoPrompt) {
    AuthenticationRegistry registry;
    auto listener = AskpassListener::bind(registry);
    ASSERT_TRUE(listener);
    const auto run = run_helper(registry, *listener, "Password: ", "abc", std::string(64, '0'));
    EXPECT_EQ(run.result.exit_code, 1u);
    EXPECT_TRUE(run.prompts.empty());
}

TEST(AskpassEndToEnd, TheSamePromptIsRegisteredAtMostThreeTimes) {
    AuthenticationRegistry registry;
    auto listener = AskpassListener::bind(registry);
    ASSERT_TRUE(listener);
    for (std::uint64_t attempt = 1; attempt <= 3; ++attempt) {
        const auto run = run_helper(registry, *listener, "Password: ", "x");
        ASSERT_EQ(run.prompts.size(), 1u);
        EXPECT_EQ(run.prompts[0].attempt, attempt);
    }
    const auto fourth = run_helper(registry, *listener, "Password: ", "x");
    EXPECT_TRUE(fourth.prompts.empty());
    EXPECT_EQ(fourth.result.exit_code, 1u);
}

TEST(AskpassClient, ANonLoopbackAddressFailsWithoutConnecting) {
    platform::Command command{OMBLY_GIT_ASKPASS, {"Password: "}};
    command.set_env("OMBLY_GIT_ASKPASS_ADDRESS", "10.0.0.1:9").set_env("OMBLY_GIT_ASKPASS_TOKEN", "t");
    const auto result = platform::run_bounded(command, std::nullopt, {});
    EXPECT_EQ(result.exit_code, 1u);
    EXPECT_EQ(result.stdout_bytes, "");
    EXPECT_TRUE(is_loopback_address("127.0.0.2:80"));
    EXPECT_TRUE(is_loopback_address("[::1]:80"));
    EXPECT_FALSE(is_loopback_address("10.0.0.1:80"));
    EXPECT_FALSE(is_loopback_address("127.0.0.1"));
}

TEST(AskpassClient, HelperModeSelection) {
    using Args = std::vector<std::string>;
    EXPECT_EQ(askpass_mode_prompt(Args{"--ombly-git-askpass"}, nullptr), "");
    EXPECT_EQ(askpass_mode_prompt(Args{"--ombly-git-askpass", "P"}, nullptr), "P");
    EXPECT_EQ(askpass_mode_prompt(Args{"P"}, "1"), "P");
    EXPECT_EQ(askpass_mode_prompt(Args{"P", "Q"}, "1"), std::nullopt);
    EXPECT_EQ(askpass_mode_prompt(Args{}, "1"), std::nullopt);
    EXPECT_EQ(askpass_mode_prompt(Args{"P"}, "0"), std::nullopt);
}

// A raw client of the endpoint, for the bounds the helper itself never crosses.
class RawClient {
public:
    explicit RawClient(const std::string& address) {
        const auto target = platform::net::parse_socket_address(address);
        if (!target) return;
        auto connected = platform::net::connect_stream(*target, std::chrono::seconds(5));
        if (connected) socket_ = std::move(connected).value();
    }
    // True once the endpoint has closed the connection (without waiting).
    bool closed() {
        const auto state = platform::net::stream_state(socket_.get());
        return state && *state == platform::net::StreamState::Ended;
    }
    // True once the endpoint has answered or closed.
    bool settled() {
        const auto state = platform::net::stream_state(socket_.get());
        return state && *state != platform::net::StreamState::Nothing;
    }
    void send(std::string_view bytes) { ASSERT_TRUE(platform::net::send_all(socket_.get(), bytes, std::nullopt)); }
    // Everything until the endpoint closes (bounded by a receive time-out).
    std::string receive_all() {
        (void)platform::net::set_stream_timeouts(socket_.get(), std::chrono::seconds(5), std::chrono::seconds(5));
        std::string out;
        std::array<char, 256> buffer{};
        while (true) {
            const auto n = platform::net::receive_some(socket_.get(), buffer);
            if (!n || !*n || **n == 0) break;
            out.append(buffer.data(), **n);
        }
        return out;
    }

private:
    platform::UniqueFd socket_;
};

std::string request_line(std::string_view token, std::string prompt, std::size_t pad_to = 0) {
    std::string line = WireRequest{SecretText(token), std::move(prompt)}.serialize();
    if (line.size() + 1 < pad_to) line.insert(0, pad_to - line.size() - 1, ' ');
    return line + "\n";
}

std::string token_of(const AskpassListener& listener) {
    platform::Command command;
    EXPECT_TRUE(listener.configure_environment(command));
    return **command.find_env("OMBLY_GIT_ASKPASS_TOKEN");
}

// Polls until the endpoint registered the client's prompt or closed its connection.
std::vector<AuthenticationPrompt> poll_until_outcome(AskpassListener& listener, RawClient& client) {
    std::vector<AuthenticationPrompt> prompts;
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (prompts.empty() && !client.closed() && std::chrono::steady_clock::now() < until) {
        auto polled = listener.poll();
        EXPECT_TRUE(polled);
        for (auto& p : *polled) prompts.push_back(std::move(p));
        std::this_thread::sleep_for(2ms);
    }
    return prompts;
}

// Polls until the endpoint has written its answer or closed the connection.
void poll_until_settled(AskpassListener& listener, RawClient& client) {
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (!client.settled() && std::chrono::steady_clock::now() < until) {
        EXPECT_TRUE(listener.poll());
        std::this_thread::sleep_for(2ms);
    }
}

// Polls for a while, collecting prompts.
std::vector<AuthenticationPrompt> poll_for(AskpassListener& listener, std::chrono::milliseconds time) {
    std::vector<AuthenticationPrompt> prompts;
    const auto until = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < until) {
        auto polled = listener.poll();
        EXPECT_TRUE(polled);
        for (auto& p : *polled) prompts.push_back(std::move(p));
        std::this_thread::sleep_for(5ms);
    }
    return prompts;
}

TEST(AskpassEndpoint, ARequestInPiecesIsAssembled) {
    AuthenticationRegistry registry;
    auto listener = AskpassListener::bind(registry);
    ASSERT_TRUE(listener);
    RawClient client(*listener->address());
    const std::string line = request_line(token_of(*listener), "Password: ");
    client.send(line.substr(0, 10));
    EXPECT_TRUE(poll_for(*listener, 50ms).empty());
    client.send(line.substr(10));
    const auto prompts = poll_until_outcome(*listener, client);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_TRUE(registry.respond(prompts[0].request_id, SecretText("pw")));
    poll_until_settled(*listener, client);
    EXPECT_EQ(client.receive_all(), "pw\n");
}

TEST(AskpassEndpoint, LineAndPromptBounds) {
    AuthenticationRegistry registry;
    auto listener = AskpassListener::bind(registry);
    ASSERT_TRUE(listener);
    const std::string token = token_of(*listener);
    const struct {
        std::string line;
        bool registered;
    } cases[] = {
        {request_line(token, "a", 16'384), true},
        {request_line(token, "b", 16'385), false},
        {request_line(token, std::string(8192, 'c')), true},
        {request_line(token, std::string(8193, 'd')), false},
        {"[\"" + token + "\",\"e\"]\n", true},
        {"{\"token\":\"" + token + "\",\"token\":\"" + token + "\",\"prompt\":\"f\"}\n", false},
        {"{\"token\":\"" + token + "\",\"prompt\":7}\n", false},
        {"{\"extra\":[1,{}],\"token\":\"" + token + "\",\"prompt\":\"g\"}\n", true},
    };
    for (const auto& c : cases) {
        RawClient client(*listener->address());
        client.send(c.line);
        const auto prompts = poll_until_outcome(*listener, client);
        EXPECT_EQ(prompts.size(), c.registered ? 1u : 0u) << c.line.substr(0, 60);
        for (const auto& p : prompts) registry.respond(p.request_id, std::nullopt);
        poll_until_settled(*listener, client);
        EXPECT_EQ(client.receive_all(), "");
    }
}

TEST(AskpassEndpoint, SixteenDistinctPromptTextsAtMost) {
    AuthenticationRegistry registry;
    auto listener = AskpassListener::bind(registry);
    ASSERT_TRUE(listener);
    const std::string token = token_of(*listener);
    auto ask = [&](const std::string& prompt) {
        RawClient client(*listener->address());
        client.send(request_line(token, prompt));
        const auto prompts = poll_until_outcome(*listener, client);
        for (const auto& p : prompts) registry.respond(p.request_id, std::nullopt);
        poll_until_settled(*listener, client);
        return prompts.size();
    };
    for (int i = 0; i < 16; ++i) ASSERT_EQ(ask("prompt " + std::to_string(i)), 1u);
    EXPECT_EQ(ask("prompt 16"), 0u);
    EXPECT_EQ(ask("prompt 3"), 1u);
}

TEST(AskpassEndpoint, DroppingTheListenerUnregistersItsPrompts) {
    AuthenticationRegistry registry;
    const std::size_t before = registry.open_request_count();
    {
        auto listener = AskpassListener::bind(registry);
        ASSERT_TRUE(listener);
        RawClient client(*listener->address());
        client.send(request_line(token_of(*listener), "Password: "));
        ASSERT_EQ(poll_until_outcome(*listener, client).size(), 1u);
        EXPECT_EQ(registry.open_request_count(), before + 1);
    }
    EXPECT_EQ(registry.open_request_count(), before);
}

TEST(AskpassEndpoint, DeadlinesCloseSilentAndUnansweredConnections) {
    AuthenticationRegistry registry;
    auto listener = AskpassListener::bind(registry, AskpassDeadlines{50ms, 100ms});
    ASSERT_TRUE(listener);
    RawClient silent(*listener->address());
    silent.send("{\"token\":");  // never completes its line
    poll_until_settled(*listener, silent);
    EXPECT_EQ(silent.receive_all(), "");

    const std::size_t before = registry.open_request_count();
    RawClient waiting(*listener->address());
    waiting.send(request_line(token_of(*listener), "Password: "));
    const auto prompts = poll_until_outcome(*listener, waiting);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(registry.open_request_count(), before + 1);
    poll_until_settled(*listener, waiting);
    EXPECT_EQ(waiting.receive_all(), "");
    EXPECT_EQ(registry.open_request_count(), before);
    EXPECT_FALSE(registry.respond(prompts[0].request_id, SecretText("late")));
}

TEST(AskpassEndpoint, AtMostFourConnectionsArePending) {
    AuthenticationRegistry registry;
    auto listener = AskpassListener::bind(registry);
    ASSERT_TRUE(listener);
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < 5; ++i) clients.push_back(std::make_unique<RawClient>(*listener->address()));
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (listener->pending_count() < 4 && std::chrono::steady_clock::now() < until) ASSERT_TRUE(listener->poll());
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(listener->poll());
    EXPECT_EQ(listener->pending_count(), 4u);
    EXPECT_TRUE(listener->poll()->empty());
}

TEST(PromptClassification, UserNamesAndQuestionsAreNotSecret) {
    EXPECT_FALSE(is_secret_prompt("Username for 'https://host': "));
    EXPECT_FALSE(is_secret_prompt("USERNAME"));
    EXPECT_FALSE(is_secret_prompt("Are you sure you want to continue connecting (yes/no/[fingerprint])?"));
    EXPECT_TRUE(is_secret_prompt("Password for 'https://me@host': "));
    EXPECT_TRUE(is_secret_prompt("Enter passphrase for key '/k': "));
}

TEST(Registry, AnswerBoundsAndCharacters) {
    AuthenticationRegistry registry;
    const struct {
        std::string answer;
        bool accepted;
    } cases[] = {{std::string(8192, 'a'), true}, {std::string(8193, 'a'), false}, {"a\nb", false},
                 {"a\rb", false}, {std::string("a\0b", 3), false}, {"a\tb", true}};
    for (const auto& c : cases) {
        auto pending = registry.register_request();
        ASSERT_TRUE(pending);
        EXPECT_EQ(registry.respond(pending->request_id(), SecretText(c.answer)), c.accepted);
        AuthenticationAnswer received;
        if (c.accepted) {
            ASSERT_EQ(pending->receiver().try_receive(received), AnswerReceiver::State::Received);
            EXPECT_EQ(received->view(), c.answer);
        } else {
            // Still open: a later answer is delivered.
            EXPECT_TRUE(registry.respond(pending->request_id(), SecretText("ok")));
        }
    }
}

TEST(Registry, EachRequestIsAnsweredOnce) {
    AuthenticationRegistry registry;
    auto pending = registry.register_request();
    ASSERT_TRUE(pending);
    EXPECT_TRUE(registry.respond(pending->request_id(), std::nullopt));
    EXPECT_FALSE(registry.respond(pending->request_id(), SecretText("late")));
    AuthenticationAnswer received = SecretText("x");
    EXPECT_EQ(pending->receiver().try_receive(received), AnswerReceiver::State::Received);
    EXPECT_FALSE(received.has_value());
    EXPECT_FALSE(registry.respond("no-such-request", SecretText("a")));
}

TEST(Registry, AnAbandonedRequestCannotBeAnswered) {
    AuthenticationRegistry registry;
    std::string id;
    {
        auto pending = registry.register_request();
        ASSERT_TRUE(pending);
        id = pending->request_id();
    }
    EXPECT_FALSE(registry.respond(id, SecretText("a")));
}

// Each registry is its own table: a request opened in one is not answered through another.
TEST(Registry, RegistriesDoNotAnswerEachOthersRequests) {
    AuthenticationRegistry registry;
    AuthenticationRegistry other;
    auto pending = registry.register_request();
    ASSERT_TRUE(pending);
    EXPECT_EQ(other.open_request_count(), 0u);
    EXPECT_FALSE(other.respond(pending->request_id(), SecretText("a")));
    EXPECT_TRUE(registry.respond(pending->request_id(), SecretText("a")));
}

}  // namespace
}  // namespace ombly::authentication
