#include "shell/core_bridge_commands.h"

#include "protocol/cancellation.h"
#include "runtime/core_entry.h"
#include "shell/pending_cli_open_requests.h"

namespace ombly::desktop {

namespace {

// The reply text of the core, as a JSON string; the dispatcher runs on the blocking pool.
void core_execute(CommandCall& call) {
    const std::string request = call.args.string("request");
    std::string reply;
    if (!call.run_blocking([&] { reply = handle_core_request(request); })) return;
    call.resolve(json::Value(std::move(reply)));
}

void core_cancel(CommandCall& call) {
    call.resolve(json::Value(cancellation::cancel_operation(call.args.string("operationId"))));
}

void take_pending_cli_open_requests(CommandCall& call) {
    auto pending = call.shell.state.get<PendingCliOpenRequests>();
    json::Array out;
    if (pending)
        for (json::Value& request : pending->take()) out.push_back(std::move(request));
    call.resolve(json::Value(std::move(out)));
}

}  // namespace

void add_core_bridge_commands(UiCommandSurface& surface) {
    surface.add_body("core_execute", &core_execute);
    surface.add_body("core_cancel", &core_cancel);
    surface.add_body("take_pending_cli_open_requests", &take_pending_cli_open_requests);
}

}  // namespace ombly::desktop
