#include "git/execution_events.h"

#include "git/secret_redaction.h"
#include "json/writer.h"

namespace ombly::execution_events {

namespace {

thread_local std::optional<ExecutionEventContext> bound_context;

}  // namespace

void deliver_event(ExecutionEventSink sink, const json::Object& event) {
    if (!sink || !*sink) return;
    auto text = json::write(json::Value(event));
    if (!text) return;  // an event that cannot be written is dropped
    // The sink may itself run core code on this thread; it must not see the bound context.
    auto taken = replace_context(std::nullopt);
    (*sink)(*text);
    replace_context(std::move(taken));
}

json::Object event_head(const std::string& operation_id, std::string_view type) {
    json::Object event;
    event.append_new("operationId", json::Value(operation_id));
    event.append_new("type", json::Value(type));
    return event;
}

void emit_event(json::Object event) {
    const ExecutionEventContext* context = current_context();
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

std::optional<ExecutionEventContext> replace_context(std::optional<ExecutionEventContext> context) {
    std::swap(bound_context, context);
    return context;
}

bool has_sink() { return bound_context.has_value(); }

ExecutionEventContext* current_context() { return bound_context ? &*bound_context : nullptr; }

void send_request_started(const ExecutionEventSink& sink, const std::string& operation_id) {
    deliver_event(sink, event_head(operation_id, "requestStarted"));
}

void send_request_finished(const ExecutionEventSink& sink, const std::string& operation_id, json::Value error) {
    json::Object event = event_head(operation_id, "requestFinished");
    event.append_new("error", std::move(error));
    deliver_event(sink, event);
}

std::string redact_command_text(std::string_view text) { return redact_shared_secrets(hide_user_info(text)); }

}  // namespace ombly::execution_events
