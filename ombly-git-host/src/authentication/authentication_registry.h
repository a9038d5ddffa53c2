// The table that pairs each open authentication request (an askpass prompt, a retry question)
// with the party waiting for its answer, and the one-message channel that carries the answer.
// The core owns one and hands it to the askpass endpoints of its Git runs. Answers are taken
// out of the table before they are sent, so a request is answered at most once however many
// answers race.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "authentication/secret_text.h"
#include "platform/process/io_error.h"

namespace ombly::authentication {

inline constexpr std::size_t kLongestAnswer = 8192;

// Present: the text the user entered. Absent: the request was cancelled.
using AuthenticationAnswer = std::optional<SecretText>;

struct AnswerSlot;

// The waiting side of one request's channel.
class AnswerReceiver {
public:
    enum class State { Empty, Closed, Received };
    explicit AnswerReceiver(std::shared_ptr<AnswerSlot> slot);
    AnswerReceiver(AnswerReceiver&&) noexcept = default;
    AnswerReceiver& operator=(AnswerReceiver&&) noexcept = default;
    ~AnswerReceiver();

    // Never waits. Received: `answer` holds the message.
    State try_receive(AuthenticationAnswer& answer);

private:
    std::shared_ptr<AnswerSlot> slot_;
};

class PendingAuthentication;

// The sending end of one request's channel, held by the registry.
class AnswerSender {
public:
    explicit AnswerSender(std::shared_ptr<AnswerSlot> slot);
    AnswerSender(AnswerSender&&) noexcept = default;
    AnswerSender& operator=(AnswerSender&&) noexcept = default;
    ~AnswerSender();

    // False when the waiting party is gone.
    bool send(AuthenticationAnswer answer);

private:
    std::shared_ptr<AnswerSlot> slot_;
};

class AuthenticationRegistry {
public:
    AuthenticationRegistry() = default;
    AuthenticationRegistry(const AuthenticationRegistry&) = delete;
    AuthenticationRegistry& operator=(const AuthenticationRegistry&) = delete;

    // Makes a channel, stores its sending end under `request_id` (replacing an older entry with
    // the same id) and returns the receiving end; fails with "Authentication registry
    // unavailable" when the registry is broken.
    platform::IoResult<AnswerReceiver> register_with_id(const std::string& request_id);

    // Opens a request under a fresh id.
    platform::IoResult<PendingAuthentication> register_request();

    // Delivers `answer` to the request's waiting party. False for an unknown, answered or
    // abandoned id, for an answer longer than 8192 bytes or holding NUL, LF or CR (the request
    // then stays open), and when the waiting party is gone.
    bool respond(std::string_view request_id, AuthenticationAnswer answer);

    void unregister_request(std::string_view request_id);

    // For tests: the number of open entries.
    std::size_t open_request_count() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, AnswerSender, std::less<>> entries_;
};

// A registered request: the id and its receiving end; ending it unregisters the id.
class PendingAuthentication {
public:
    PendingAuthentication(AuthenticationRegistry& registry, std::string id, AnswerReceiver receiver);
    PendingAuthentication(PendingAuthentication&& other) noexcept;
    PendingAuthentication& operator=(PendingAuthentication&&) = delete;
    ~PendingAuthentication();

    const std::string& request_id() const { return id_; }
    AnswerReceiver& receiver() { return *receiver_; }

private:
    AuthenticationRegistry* registry_;
    std::string id_;  // empty once moved from
    std::optional<AnswerReceiver> receiver_;
};

}  // namespace ombly::authentication
