#include "authentication/authentication_registry.h"

#include <map>
#include <mutex>

#include "authentication/askpass_token.h"

namespace ombly::authentication {

// One message at most; each side notes when it is gone.
struct AnswerSlot {
    std::mutex mutex;
    std::optional<AuthenticationAnswer> message;
    bool sender_alive = true;
    bool receiver_alive = true;
};

namespace {

// The sending end held by the registry.
class AnswerSender {
public:
    explicit AnswerSender(std::shared_ptr<AnswerSlot> slot) : slot_(std::move(slot)) {}
    AnswerSender(AnswerSender&&) noexcept = default;
    AnswerSender& operator=(AnswerSender&&) noexcept = default;
    ~AnswerSender() {
        if (!slot_) return;
        std::lock_guard lock(slot_->mutex);
        slot_->sender_alive = false;
    }

    bool send(AuthenticationAnswer answer) {
        std::lock_guard lock(slot_->mutex);
        if (!slot_->receiver_alive) return false;
        slot_->message.emplace(std::move(answer));
        return true;
    }

private:
    std::shared_ptr<AnswerSlot> slot_;
};

struct Registry {
    std::mutex mutex;
    std::map<std::string, AnswerSender, std::less<>> entries;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

bool is_acceptable_answer(std::string_view text) {
    if (text.size() > kLongestAnswer) return false;
    return text.find_first_of(std::string_view("\0\n\r", 3)) == std::string_view::npos;
}

}  // namespace

AnswerReceiver::AnswerReceiver(std::shared_ptr<AnswerSlot> slot) : slot_(std::move(slot)) {}

AnswerReceiver::~AnswerReceiver() {
    if (!slot_) return;
    std::lock_guard lock(slot_->mutex);
    slot_->receiver_alive = false;
    slot_->message.reset();
}

AnswerReceiver::State AnswerReceiver::try_receive(AuthenticationAnswer& answer) {
    std::lock_guard lock(slot_->mutex);
    if (slot_->message) {
        answer = std::move(*slot_->message);
        slot_->message.reset();
        return State::Received;
    }
    return slot_->sender_alive ? State::Empty : State::Closed;
}

platform::IoResult<AnswerReceiver> register_with_id(const std::string& request_id) {
    auto slot = std::make_shared<AnswerSlot>();
    AnswerSender sender(slot);
    AnswerReceiver receiver(slot);
    Registry& table = registry();
    std::unique_lock lock(table.mutex);
    table.entries.insert_or_assign(request_id, std::move(sender));
    return receiver;
}

PendingAuthentication::PendingAuthentication(std::string id, AnswerReceiver receiver)
    : id_(std::move(id)), receiver_(std::move(receiver)) {}

PendingAuthentication::PendingAuthentication(PendingAuthentication&& other) noexcept
    : id_(std::exchange(other.id_, {})), receiver_(std::move(other.receiver_)) {
    other.receiver_.reset();
}

PendingAuthentication::~PendingAuthentication() {
    if (!id_.empty()) unregister_request(id_);
}

platform::IoResult<PendingAuthentication> register_request() {
    auto id = generate_askpass_token();
    if (!id) return fail(id.error());
    auto receiver = register_with_id(*id);
    if (!receiver) return fail(receiver.error());
    return PendingAuthentication(std::move(*id), std::move(*receiver));
}

bool respond(std::string_view request_id, AuthenticationAnswer answer) {
    if (answer && !is_acceptable_answer(answer->view())) return false;
    std::optional<AnswerSender> sender;
    {
        Registry& table = registry();
        std::lock_guard lock(table.mutex);
        const auto found = table.entries.find(request_id);
        if (found == table.entries.end()) return false;
        sender.emplace(std::move(found->second));
        table.entries.erase(found);
    }
    return sender->send(std::move(answer));
}

void unregister_request(std::string_view request_id) {
    std::optional<AnswerSender> removed;
    Registry& table = registry();
    std::lock_guard lock(table.mutex);
    const auto found = table.entries.find(request_id);
    if (found == table.entries.end()) return;
    removed.emplace(std::move(found->second));
    table.entries.erase(found);
}

std::size_t open_request_count() {
    Registry& table = registry();
    std::lock_guard lock(table.mutex);
    return table.entries.size();
}

}  // namespace ombly::authentication
