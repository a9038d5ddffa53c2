// The commands outside the large families: the IDE host's control door, the ping and the
// action search.
#pragma once

#include "runtime/command_call.h"

namespace ombly {

// What core.ping reports: the version of the request protocol and of the core's command
// interface. Both are part of the wire contract that clients check, fixed beside the command
// tables; they do not follow the product's releases (product_version() in base/).
inline constexpr std::uint64_t kProtocolVersion = 1;
inline constexpr std::string_view kCoreInterfaceVersion = "0.1.0";

CoreResult<json::Value> serve_ide_host_control(CommandCall& call);
CoreResult<json::Value> serve_core_ping(CommandCall& call);
CoreResult<json::Value> serve_action_search(CommandCall& call);

}  // namespace ombly
