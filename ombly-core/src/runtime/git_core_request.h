// Core requests followed by an execution-event sink: the caller sees the Git commands the
// request runs and, at its end, a summary of whether it failed.
#pragma once

#include <string>
#include <string_view>

#include "git/execution_events.h"
#include "json/value.h"

namespace ombly {

// Runs the request through handle_core_request with `sink` bound to the calling thread, then
// publishes "requestFinished"; the response text is returned unchanged.
std::string run_git_core_request(std::string_view request_text, execution_events::ExecutionEventSink sink);

// The failure summary of a finished request: from the response's `error`, else from
// `/data/operationError`, else from a non-zero integer `/data/exitCode`; null when none.
json::Value failure_summary(std::string_view response_text);

namespace request_events {

// The sink that handlers publishing progress take for the request running on this thread.
struct RequestEventSink {
    execution_events::ExecutionEventSink sink;
    std::string operation_id;
};

const RequestEventSink* current();

}  // namespace request_events

}  // namespace ombly
