#include "authentication/authentication_registry.h"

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

bool is_acceptable_answer(std::string_view text) {
    if (text.size() > kLongestAnswer) return false;
    return text.find_first_of(std::string_view("\0\n\r", 3)) == std::string_view::npos;
}

}  // namespace

AnswerSender::AnswerSender(std::shared_ptr<AnswerSlot> slot) : slot_(std::move(slot)) {}

AnswerSender::~AnswerSender() {
    if (!slot_) return;
    std::lock_guard lock(slot_->mutex);
    slot_->sender_alive = false;
}

bool AnswerSender::send(AuthenticationAnswer answer) {
    std::lock_guard lock(slot_->mutex);
    if (!slot_->receiver_alive) return false;
    slot_->message.emplace(std::move(answer));
    return true;
}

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

platform::IoResult<AnswerReceiver> AuthenticationRegistry::register_with_id(const std::string& request_id) {
    auto slot = std::make_shared<AnswerSlot>();
    AnswerSender sender(slot);
    AnswerReceiver receiver(slot);
    std::unique_lock lock(mutex_);
    entries_.insert_or_assign(request_id, std::move(sender));
    return receiver;
}

PendingAuthentication::PendingAuthentication(AuthenticationRegistry& registry, std::string id, AnswerReceiver receiver)
    : registry_(&registry), id_(std::move(id)), receiver_(std::move(receiver)) {}

PendingAuthentication::PendingAuthentication(PendingAuthentication&& other) noexcept
    : registry_(other.registry_), id_(std::exchange(other.id_, {})), receiver_(std::move(other.receiver_)) {
    other.receiver_.reset();
}

PendingAuthentication::~PendingAuthentication() {
    if (!id_.empty()) registry_->unregister_request(id_);
}

platform::IoResult<PendingAuthentication> AuthenticationRegistry::register_request() {
    auto id = generate_askpass_token();
    if (!id) return fail(id.error());
    auto receiver = register_with_id(*id);
    if (!receiver) return fail(receiver.error());
    return PendingAuthentication(*this, std::move(*id), std::move(*receiver));
}

bool AuthenticationRegistry::respond(std::string_view request_id, AuthenticationAnswer answer) {
    if (answer && !is_acceptable_answer(answer->view())) return false;
    std::optional<AnswerSender> sender;
    {
        std::lock_guard lock(mutex_);
        const auto found = entries_.find(request_id);
        if (found == entries_.end()) return false;
        sender.emplace(std::move(found->second));
        entries_.erase(found);
    }
    return sender->send(std::move(answer));
}

void AuthenticationRegistry::unregister_request(std::string_view request_id) {
    std::optional<AnswerSender> removed;
    std::lock_guard lock(mutex_);
    const auto found = entries_.find(request_id);
    if (found == entries_.end()) return;
    removed.emplace(std::move(found->second));
    entries_.erase(found);
}

std::size_t AuthenticationRegistry::open_request_count() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

}  // namespace ombly::authentication
