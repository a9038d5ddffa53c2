// One UI command invocation as the framework delivers it: the name, the arguments, who called
// and a responder that answers exactly once.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "json/value.h"

namespace ombly::gui {

// The calling page, as the framework knows it; a page cannot claim to be another window.
struct Caller {
    std::string window_label;
    std::string webview_label;
    std::string page_url;
    bool app_origin = false;  // the page is the application's own content
    bool top_frame = true;
};

// Answers an invocation once; later answers are dropped. Copies share the one answer.
class Responder {
public:
    using Sink = std::function<void(bool ok, std::string json_text)>;
    Responder() = default;
    explicit Responder(Sink sink) : state_(std::make_shared<State>(std::move(sink))) {}

    // `json_text` is the compact JSON of the success value or of the failure value.
    void resolve(std::string json_text) const { answer(true, std::move(json_text)); }
    void reject(std::string json_text) const { answer(false, std::move(json_text)); }
    // A failure that is one message string.
    void reject_message(const std::string& message) const;
    bool answered() const { return state_ && state_->done.load(); }

private:
    struct State {
        explicit State(Sink s) : sink(std::move(s)) {}
        Sink sink;
        std::atomic<bool> done{false};
    };
    void answer(bool ok, std::string json_text) const {
        if (!state_ || state_->done.exchange(true)) return;
        state_->sink(ok, std::move(json_text));
    }
    std::shared_ptr<State> state_;
};

// A channel the page created and passed as an argument: messages flow to that page.
class Channel {
public:
    using Sender = std::function<void(const std::string& channel_id, std::string json_text)>;
    Channel() = default;
    Channel(std::string id, Sender sender) : id_(std::move(id)), sender_(std::move(sender)) {}
    const std::string& id() const { return id_; }
    void send(std::string json_text) const {
        if (sender_) sender_(id_, std::move(json_text));
    }

private:
    std::string id_;
    Sender sender_;
};

struct Invocation {
    std::string command;
    json::Value args;  // always an object
    Caller caller;
    Responder responder;
    Channel::Sender channel_sender;
};

}  // namespace ombly::gui
