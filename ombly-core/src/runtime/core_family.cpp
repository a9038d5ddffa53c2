#include "runtime/core_family.h"

#include "runtime/ide_host_control.h"

namespace ombly {

CoreResult<json::Value> serve_ide_host_control(CommandCall& call) {
    // A missing or malformed action is the empty action, which the IDE host refuses itself.
    const std::string* action = payload_text(call, "action");
    const json::Value* arguments = call.payload.find("arguments");
    return ide_host::control(action ? *action : std::string(), arguments ? *arguments : json::Value());
}

CoreResult<json::Value> serve_core_ping(CommandCall&) {
    json::Object answer;
    answer.append_new("protocolVersion", json::Value(kProtocolVersion));
    answer.append_new("coreVersion", json::Value(kCoreInterfaceVersion));
    return json::Value(std::move(answer));
}

}  // namespace ombly
