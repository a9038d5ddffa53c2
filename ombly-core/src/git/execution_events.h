// The channel through which a caller watches a request run Git: a sink bound to one request
// (through its request context), receiving one compact JSON object per event.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "json/value.h"

namespace ombly::git {

// Shared and thread-safe; called synchronously on the thread that produced the event.
using ExecutionEventSink = std::shared_ptr<const std::function<void(std::string_view)>>;

struct ExecutionEventContext {
    std::string operation_id;
    ExecutionEventSink sink;
    std::uint64_t invocation_counter = 0;
    std::optional<std::uint64_t> current_remote_invocation;
};

// Serialises `event` compactly and hands it to `sink`. Whatever the sink does runs under no
// request's context, so it produces no events of this request. An event that cannot be
// written is dropped. The sink is held by value: it may belong to a context that ends meanwhile.
void deliver_event(ExecutionEventSink sink, const json::Object& event);
// A new event object holding `operationId` and `type`.
json::Object event_head(const std::string& operation_id, std::string_view type);

// Publishes an event that another part built ("authentication", "remoteResult", ...) through
// the request's bound context: "remoteResult" gets the current network invocation's
// `invocationId`, and every event the context's `operationId`. Nothing happens without one.
void emit_event(ExecutionEventContext* context, json::Object event);

// Events sent through the context's sink. The operation id comes first, then `type`.
void send_request_started(const ExecutionEventSink& sink, const std::string& operation_id);
// `error` is the failure summary object, or null when the request succeeded.
void send_request_finished(const ExecutionEventSink& sink, const std::string& operation_id, json::Value error);

// User information in URLs of any scheme (and in scp-like addresses with a password) becomes
// "redacted"; the scheme, host and path stay as written. The result then goes through the
// process-wide secret redaction (secret_redaction.h), which leaves "redacted" as it is.
std::string redact_command_text(std::string_view text);

}  // namespace ombly::git
