// The door through which a project window drives the IDE host endpoint.
#pragma once

#include <string>

#include "json/value.h"
#include "protocol/core_error.h"

namespace ombly::ide_host {

// Serves one control action with its arguments.
CoreResult<json::Value> control(const std::string& action, json::Value arguments);

}  // namespace ombly::ide_host
