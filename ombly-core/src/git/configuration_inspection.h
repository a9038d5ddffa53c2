// The Git settings document: the configuration values in force with their scope and origin,
// the editable keys with their choices and configured values, what the IDE adds to every run,
// where the fetch defaults come from; and the save of one editable key with a stale check.
#pragma once

#include <string>

#include "protocol/core_error.h"
#include "runtime/command_call.h"

namespace ombly::git {

// The inspection document for a validated repository and a scope of "local" or "global".
CoreResult<json::Value> inspect(const RequestContext& context, const std::string& repository, const std::string& scope);

// git.executionInspect and git.executionConfigure.
CoreResult<json::Value> serve_execution_inspect(CommandCall& call);
CoreResult<json::Value> serve_execution_configure(CommandCall& call);

}  // namespace ombly::git
