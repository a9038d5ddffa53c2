// Core requests followed by an execution-event sink (`Core::handle_with_events`): the caller
// sees the Git commands the request runs and, at its end, a summary of whether it failed.
#pragma once

#include <string_view>

#include "json/value.h"

namespace ombly {

// The failure summary of a finished request: from the response's `error`, else from
// `/data/operationError`, else from a non-zero integer `/data/exitCode`; null when none.
json::Value failure_summary(std::string_view response_text);

}  // namespace ombly
