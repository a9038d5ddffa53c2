// The procedure between the request text and the command handlers: read the envelope,
// register the operation in the core, build the request's context, resolve and run the
// command, shape the response, and end the registration on every path.
#pragma once

#include <string_view>

#include "protocol/core_response.h"
#include "runtime/admitted_request.h"
#include "runtime/core.h"
#include "runtime/request_context.h"

namespace ombly {

// `events` and `request_sink` are the receivers of a caller that follows the request (null
// otherwise); the dispatcher sets the operation id of `events` to the request's key.
CoreResponse dispatch_core_command(Core& core, std::string_view request_text,
                                   git::ExecutionEventContext* events,
                                   const request_events::RequestEventSink* request_sink);

// The same in two steps: reading and registering the request (`parsed` is `request_text`
// parsed with request_read_options()), then running it, possibly on another thread.
AdmittedRequest admit_core_request(Core& core, std::string_view request_text,
                                   Result<json::Value, json::ReadError> parsed);
CoreResponse run_admitted_request(Core& core, AdmittedRequest admitted,
                                  git::ExecutionEventContext* events,
                                  const request_events::RequestEventSink* request_sink);

// Whether the command may run in a remote workspace.
bool has_remote_workspace_adapter(std::string_view command);

}  // namespace ombly
