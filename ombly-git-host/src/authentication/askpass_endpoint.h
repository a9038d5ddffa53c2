// The askpass endpoint of one child: a loopback listener whose token the child receives
// through its environment; the askpass helper that Git or ssh starts sends each prompt here,
// the prompt is registered for the user's answer, and the answer goes back the same way.
// Polled by the child's owner between reads; a poll never waits.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "authentication/authentication_registry.h"
#include "platform/process/command.h"
#include "platform/process/io_error.h"
#include "platform/process/unique_fd.h"

namespace ombly::authentication {

inline constexpr std::size_t kLongestRequestLine = 16'384;  // line feed included
inline constexpr std::size_t kLongestPrompt = 8192;

struct AuthenticationPrompt {
    std::string request_id;
    std::string prompt;
    std::uint64_t attempt = 0;
    bool secret = true;
};

// True unless the prompt asks for a user name or a yes/no answer.
bool is_secret_prompt(std::string_view prompt);

// The program Git starts as its askpass helper. Defaults to "ombly-git-askpass" beside the
// running program, else the running program itself (which then handles the helper mode).
void set_askpass_program(std::string path);
std::string askpass_program();

struct PendingAskpassConnection {
    AuthenticationRegistry* registry = nullptr;  // where its request is registered
    platform::UniqueFd socket;
    std::string buffer;
    std::optional<std::string> request_id;
    std::optional<AnswerReceiver> receiver;
    std::chrono::steady_clock::time_point deadline;

    PendingAskpassConnection() = default;
    PendingAskpassConnection(PendingAskpassConnection&& other) noexcept
        : registry(other.registry),
          socket(std::move(other.socket)),
          buffer(std::exchange(other.buffer, {})),
          request_id(std::exchange(other.request_id, std::nullopt)),
          receiver(std::exchange(other.receiver, std::nullopt)),
          deadline(other.deadline) {}
    PendingAskpassConnection& operator=(PendingAskpassConnection&&) = delete;
    // Unregisters its request, wipes what it received and closes the socket.
    ~PendingAskpassConnection();
};

// How long a connection may take to send its request, and to get its answer once registered.
struct AskpassDeadlines {
    std::chrono::milliseconds reading{10'000};
    std::chrono::milliseconds answer{180'000};
};

class AskpassListener {
public:
    // Prompts are registered in `registry`, which must outlive the listener.
    static platform::IoResult<AskpassListener> bind(AuthenticationRegistry& registry, AskpassDeadlines deadlines = {});

    AskpassListener(AskpassListener&&) noexcept = default;
    AskpassListener& operator=(AskpassListener&&) noexcept = default;
    ~AskpassListener();

    // Sets GIT_ASKPASS, SSH_ASKPASS, OMBLY_GIT_ASKPASS_MODE, SSH_ASKPASS_REQUIRE, DISPLAY,
    // OMBLY_GIT_ASKPASS_ADDRESS and OMBLY_GIT_ASKPASS_TOKEN on `command`.
    platform::IoStatus configure_environment(platform::Command& command) const;

    // Accepts waiting connections (at most 4 pending), advances each by one step and returns
    // the prompts registered in this poll.
    platform::IoResult<std::vector<AuthenticationPrompt>> poll();

    // "127.0.0.1:<port>".
    platform::IoResult<std::string> address() const;
    std::size_t pending_count() const { return pending_.size(); }

private:
    AskpassListener() = default;
    bool serve(PendingAskpassConnection& connection, std::vector<AuthenticationPrompt>& prompts);
    bool read_request(PendingAskpassConnection& connection, std::vector<AuthenticationPrompt>& prompts);
    bool write_answer(PendingAskpassConnection& connection);

    AuthenticationRegistry* registry_ = nullptr;
    platform::UniqueFd socket_;
    AskpassDeadlines deadlines_;
    SecretText token_;
    std::string program_;
    std::vector<PendingAskpassConnection> pending_;
    std::map<std::string, std::uint64_t> prompt_counts_;
};

}  // namespace ombly::authentication
