#include "runtime/ide_host_control.h"

#include "runtime/command_call.h"

namespace ombly::ide_host {

CoreResult<json::Value> control(const std::string&, json::Value) {
    // The IDE host endpoint is not part of this build yet.
    return fail(not_available(CoreCommand::IdeHostControl));
}

}  // namespace ombly::ide_host
