// The procedure between the request text and the command handlers: read the envelope,
// install the request's context on the calling thread, resolve and run the command, shape
// the response, and take the context down again on every path.
#pragma once

#include <string_view>

#include "protocol/core_response.h"

namespace ombly {

CoreResponse dispatch_core_command(std::string_view request_text);

// Whether the command may run in a remote workspace.
bool has_remote_workspace_adapter(std::string_view command);

}  // namespace ombly
