#include "authentication/askpass_endpoint.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <string.h>
#include <mutex>

#include "authentication/askpass_token.h"
#include "authentication/wire_request.h"
#include "platform/files/file_status.h"
#include "platform/net/stream_socket.h"
#include "base/text/ascii_case.h"
#include "platform/process/cleanup_failures.h"
#include "platform/system/this_process.h"

namespace ombly::authentication {
namespace {

using Clock = std::chrono::steady_clock;
using platform::IoError;

constexpr std::size_t kMostPending = 4;
constexpr std::size_t kReceiveSize = 2048;
constexpr std::size_t kMostPromptTexts = 16;
constexpr std::uint64_t kMostAttempts = 3;
constexpr std::chrono::milliseconds kSendWait{5000};

std::mutex program_mutex;
std::optional<std::string> configured_program;

std::string running_program() {
    auto path = platform::system::current_executable_path();
    return path ? std::move(path).value() : std::string();
}

std::string default_program() {
    const std::string self = running_program();
    const auto slash = self.rfind('/');
    if (slash != std::string::npos) {
        const std::string helper = self.substr(0, slash + 1) + "ombly-git-askpass";
        if (platform::files::can_execute(helper)) return helper;
    }
    return self;
}

std::string lower_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// Sends everything, waiting for room when the socket is full, at most 5 s per wait.
platform::IoStatus send_answer(int fd, std::string_view bytes) {
    auto sent = platform::net::send_all(fd, bytes, kSendWait);
    if (!sent && sent.error().kind == platform::IoErrorKind::TimedOut)
        return fail(platform::io_error(platform::IoErrorKind::TimedOut, "sending the answer timed out"));
    return sent;
}

}  // namespace

bool is_secret_prompt(std::string_view prompt) {
    const std::string lowered = text::to_ascii_lower(prompt);
    for (const std::string_view marker : {"username", "yes/no", "(yes/"}) {
        if (lowered.find(marker) != std::string::npos) return false;
    }
    return true;
}

void set_askpass_program(std::string path) {
    std::lock_guard lock(program_mutex);
    configured_program = std::move(path);
}

std::string askpass_program() {
    std::lock_guard lock(program_mutex);
    if (!configured_program) configured_program = default_program();
    return *configured_program;
}

PendingAskpassConnection::~PendingAskpassConnection() {
    if (request_id) registry->unregister_request(*request_id);
    wipe(buffer);
}

platform::IoResult<AskpassListener> AskpassListener::bind(AuthenticationRegistry& registry,
                                                          AskpassDeadlines deadlines) {
    AskpassListener listener;
    listener.registry_ = &registry;
    listener.deadlines_ = deadlines;
    auto socket = platform::net::listen_on_loopback();
    if (!socket) return fail(std::move(socket).error());
    listener.socket_ = std::move(socket).value();
    listener.program_ = askpass_program();
    if (listener.program_.empty()) {
        return fail(platform::io_error(platform::IoErrorKind::NotFound, "The askpass program could not be found"));
    }
    auto token = generate_askpass_token();
    if (!token) return fail(token.error());
    listener.token_ = SecretText(*token);
    wipe(*token);
    return listener;
}

AskpassListener::~AskpassListener() = default;

platform::IoResult<std::string> AskpassListener::address() const {
    return platform::net::local_address(socket_.get());
}

platform::IoStatus AskpassListener::configure_environment(platform::Command& command) const {
    command.set_env("GIT_ASKPASS", program_);
    command.set_env("SSH_ASKPASS", program_);
    command.set_env("OMBLY_GIT_ASKPASS_MODE", "1");
    command.set_env("SSH_ASKPASS_REQUIRE", "force");
    command.set_env("DISPLAY", "ombly-askpass");
    auto local = address();
    if (!local) return fail(local.error());
    command.set_env("OMBLY_GIT_ASKPASS_ADDRESS", *local);
    command.set_env("OMBLY_GIT_ASKPASS_TOKEN", std::string(token_.view()));
    return Ok{};
}

platform::IoResult<std::vector<AuthenticationPrompt>> AskpassListener::poll() {
    while (pending_.size() < kMostPending) {
        auto accepted = platform::net::accept_connection(socket_.get());
        if (!accepted) return fail(std::move(accepted).error());
        if (!*accepted) break;
        PendingAskpassConnection connection;
        connection.registry = registry_;
        connection.socket = std::move(**accepted);
        connection.deadline = Clock::now() + deadlines_.reading;
        pending_.push_back(std::move(connection));
    }
    std::vector<AuthenticationPrompt> prompts;
    std::vector<PendingAskpassConnection> kept;
    kept.reserve(pending_.size());
    for (PendingAskpassConnection& connection : pending_) {
        if (serve(connection, prompts)) kept.push_back(std::move(connection));
    }
    pending_ = std::move(kept);
    return prompts;
}

// True keeps the connection; false drops it.
bool AskpassListener::serve(PendingAskpassConnection& connection, std::vector<AuthenticationPrompt>& prompts) {
    if (Clock::now() >= connection.deadline) return false;
    if (!connection.receiver) return read_request(connection, prompts);
    return write_answer(connection);
}

bool AskpassListener::read_request(PendingAskpassConnection& connection, std::vector<AuthenticationPrompt>& prompts) {
    std::array<char, kReceiveSize> chunk{};
    const auto received = platform::net::receive_some(connection.socket.get(), chunk);
    if (received && !*received) return true;  // nothing yet
    if (!received || **received == 0) return false;
    connection.buffer.append(chunk.data(), **received);
    ::explicit_bzero(chunk.data(), chunk.size());
    if (connection.buffer.size() > kLongestRequestLine) return false;
    if (connection.buffer.back() != '\n') return true;

    auto request = WireRequest::deserialize(connection.buffer);
    if (!request) return false;
    if (!tokens_equal(request->token.view(), token_.view())) return false;
    const std::string& prompt = request->prompt;
    if (prompt.size() > kLongestPrompt) return false;
    if (prompt_counts_.size() >= kMostPromptTexts && !prompt_counts_.contains(prompt)) return false;
    const std::uint64_t attempt = ++prompt_counts_[prompt];
    if (attempt > kMostAttempts) return false;

    auto request_id = generate_askpass_token();
    if (!request_id) return false;
    auto receiver = registry_->register_with_id(*request_id);
    if (!receiver) return false;
    connection.request_id = *request_id;
    connection.receiver.emplace(std::move(*receiver));
    connection.deadline = Clock::now() + deadlines_.answer;
    prompts.push_back(AuthenticationPrompt{*request_id, prompt, attempt, is_secret_prompt(prompt)});
    return true;
}

bool AskpassListener::write_answer(PendingAskpassConnection& connection) {
    AuthenticationAnswer answer;
    switch (connection.receiver->try_receive(answer)) {
        case AnswerReceiver::State::Empty: return true;
        case AnswerReceiver::State::Closed: return false;
        case AnswerReceiver::State::Received: break;
    }
    if (!answer) return false;  // cancelled: close without a reply
    std::string reply;
    reply.reserve(answer->view().size() + 1);
    reply.append(answer->view());
    reply.push_back('\n');
    const platform::IoStatus sent = send_answer(connection.socket.get(), reply);
    wipe(reply);
    if (!sent) {
        platform::emit_helper_failure("vcs.authentication.response_failed", "write_response",
                                      "Git authentication response failed", sent.error());
    }
    return false;
}

}  // namespace ombly::authentication
