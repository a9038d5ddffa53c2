// A one-shot reply channel between a requester and the log writer: the receiver waits with a
// deadline and tells an answer from a closed channel and a time-out; an answer sent after
// the receiver has gone is discarded.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

namespace ombly::logging {

template <typename T>
struct ReplyState {
    std::mutex mutex;
    std::condition_variable ready;
    std::optional<T> answer;
    bool sender_gone = false;
};

template <typename T>
class ReplySender {
public:
    explicit ReplySender(std::shared_ptr<ReplyState<T>> state) : state_(std::move(state)) {}
    ReplySender(ReplySender&&) noexcept = default;
    ReplySender& operator=(ReplySender&& other) noexcept {
        close();
        state_ = std::move(other.state_);
        return *this;
    }
    ~ReplySender() { close(); }

    void send(T answer) {
        if (!state_) return;
        {
            std::lock_guard lock(state_->mutex);
            state_->answer.emplace(std::move(answer));
            state_->sender_gone = true;
        }
        state_->ready.notify_all();
        state_.reset();
    }

private:
    void close() {
        if (!state_) return;
        {
            std::lock_guard lock(state_->mutex);
            state_->sender_gone = true;
        }
        state_->ready.notify_all();
        state_.reset();
    }

    std::shared_ptr<ReplyState<T>> state_;
};

enum class ReplyWait { Answered, Closed, TimedOut };

template <typename T>
class ReplyReceiver {
public:
    explicit ReplyReceiver(std::shared_ptr<ReplyState<T>> state) : state_(std::move(state)) {}

    // Waits until the answer, the sender's end, or the deadline (none: no deadline).
    ReplyWait wait(std::optional<std::chrono::steady_clock::time_point> deadline) {
        std::unique_lock lock(state_->mutex);
        auto done = [&] { return state_->answer.has_value() || state_->sender_gone; };
        if (deadline) {
            if (!state_->ready.wait_until(lock, *deadline, done)) return ReplyWait::TimedOut;
        } else {
            state_->ready.wait(lock, done);
        }
        return state_->answer ? ReplyWait::Answered : ReplyWait::Closed;
    }

    T take() {
        std::lock_guard lock(state_->mutex);
        return std::move(*state_->answer);
    }

private:
    std::shared_ptr<ReplyState<T>> state_;
};

template <typename T>
std::pair<ReplySender<T>, ReplyReceiver<T>> make_reply_channel() {
    auto state = std::make_shared<ReplyState<T>>();
    return {ReplySender<T>(state), ReplyReceiver<T>(state)};
}

}  // namespace ombly::logging
