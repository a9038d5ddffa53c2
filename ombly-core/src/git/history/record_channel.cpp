#include "git/history/record_channel.h"

namespace ombly::git::history {

bool RecordChannel::send(ReaderMessage message) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !slot_ || !receiver_open_; });
    if (!receiver_open_) return false;
    slot_ = std::move(message);
    changed_.notify_all();
    return true;
}

std::optional<ReaderMessage> RecordChannel::receive(std::chrono::milliseconds wait, bool& closed) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, wait, [&] { return slot_ || !sender_open_; });
    closed = false;
    if (slot_) {
        std::optional<ReaderMessage> message = std::move(slot_);
        slot_.reset();
        changed_.notify_all();
        return message;
    }
    closed = !sender_open_;
    return std::nullopt;
}

void RecordChannel::close_sender() {
    std::lock_guard lock(mutex_);
    sender_open_ = false;
    changed_.notify_all();
}

void RecordChannel::close_receiver() {
    std::lock_guard lock(mutex_);
    receiver_open_ = false;
    slot_.reset();
    changed_.notify_all();
}

}  // namespace ombly::git::history
