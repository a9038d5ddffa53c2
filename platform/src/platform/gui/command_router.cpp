#include "platform/gui/command_router.h"

namespace ombly::gui {

void CommandRouter::dispatch(Invocation& invocation) const {
    const std::string& name = invocation.command;
    if (name.rfind("plugin:", 0) == 0) {
        if (!gate_ || !gate_->allows(name, invocation.caller)) {
            invocation.responder.reject_message("Command " + name + " not allowed by ACL");
            return;
        }
        auto it = plugins_.find(name);
        if (it == plugins_.end()) {
            invocation.responder.reject_message("Command " + name + " not found");
            return;
        }
        it->second(invocation);
        return;
    }
    if (!handler_ || !handler_(invocation)) invocation.responder.reject_message("Command " + name + " not found");
}

}  // namespace ombly::gui
