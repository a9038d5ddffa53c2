#include "host/execution_event_relay.h"

#include <cstdio>

#include "json/reader.h"
#include "json/writer.h"

namespace ombly::desktop {

void SharedExecutionEventRelay::relay(std::string_view event_text) {
    auto event = json::parse(event_text);
    if (!event) {
        std::fprintf(stderr, "Invalid shared execution event: %s\n", event.error().text().c_str());
        return;
    }
    const json::Value* kind = event->is_object() ? event->find("kind") : nullptr;
    const bool agent = kind && kind->is_string() && kind->as_string() == "agentInstallProgress";
    const std::optional<ChannelSend>& channel = agent ? agent_ : git_;
    std::atomic<bool>& closed = agent ? agent_closed_ : git_closed_;
    if (!channel || closed.load()) return;
    auto text = json::write(*event);
    std::string failure;
    if (!text) failure = text.error().description;
    else if (!(*channel)(*text)) failure = "the page side of the channel is gone";
    if (failure.empty()) return;
    closed.store(true);
    std::fprintf(stderr, "Shared execution event receiver closed: %s\n", failure.c_str());
}

void ReservedOperationEventSink::receive(std::string_view event_text) {
    if (cancel_->load()) {
        auto event = json::parse(event_text);
        const json::Value* type = event && event->is_object() ? event->find("type") : nullptr;
        if (type && type->is_string() && type->as_string() == "requestStarted") core_.cancel_operation(operation_id_);
    }
    if (inner_) inner_->relay(event_text);
}

git::ExecutionEventSink make_event_sink(std::function<void(std::string_view)> receive) {
    return std::make_shared<const std::function<void(std::string_view)>>(std::move(receive));
}

}  // namespace ombly::desktop
