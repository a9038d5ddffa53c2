// The procedure between the request text and the command handlers: read the envelope,
// register the operation in the core, build the request's context, resolve and run the
// command, shape the response, and end the registration on every path.
#pragma once

#include <string_view>

#include "protocol/core_response.h"
#include "runtime/core.h"
#include "runtime/request_context.h"

namespace ombly {

// `events` and `request_sink` are the receivers of a caller that follows the request (null
// otherwise); the dispatcher sets the operation id of `events` to the request's key.
CoreResponse dispatch_core_command(Core& core, std::string_view request_text,
                                   git::ExecutionEventContext* events,
                                   const request_events::RequestEventSink* request_sink);

// Whether the command may run in a remote workspace.
bool has_remote_workspace_adapter(std::string_view command);

}  // namespace ombly
