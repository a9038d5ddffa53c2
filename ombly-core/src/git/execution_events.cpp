#include "git/execution_events.h"

#include "git/secret_redaction.h"
#include "json/writer.h"

namespace ombly::git {

void deliver_event(ExecutionEventSink sink, const json::Object& event) {
    if (!sink || !*sink) return;
    auto text = json::write(json::Value(event));
    if (!text) return;  // an event that cannot be written is dropped
    (*sink)(*text);
}

json::Object event_head(const std::string& operation_id, std::string_view type) {
    json::Object event;
    event.append_new("operationId", json::Value(operation_id));
    event.append_new("type", json::Value(type));
    return event;
}

void emit_event(ExecutionEventContext* context, json::Object event) {
    if (!context) return;
    const std::string operation_id = context->operation_id;
    const ExecutionEventSink sink = context->sink;
    const json::Value* type = event.find("type");
    if (type && type->if_string() && *type->if_string() == "remoteResult") {
        event.insert("invocationId", context->current_remote_invocation ? json::Value(*context->current_remote_invocation)
                                                                        : json::Value());
    }
    event.insert("operationId", json::Value(operation_id));
    deliver_event(sink, event);
}

void send_request_started(const ExecutionEventSink& sink, const std::string& operation_id) {
    deliver_event(sink, event_head(operation_id, "requestStarted"));
}

void send_request_finished(const ExecutionEventSink& sink, const std::string& operation_id, json::Value error) {
    json::Object event = event_head(operation_id, "requestFinished");
    event.append_new("error", std::move(error));
    deliver_event(sink, event);
}

std::string redact_command_text(std::string_view text) { return redact_shared_secrets(hide_user_info(text)); }

}  // namespace ombly::git
