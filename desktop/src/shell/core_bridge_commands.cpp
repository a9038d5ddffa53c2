#include "shell/core_bridge_commands.h"

#include <memory>

#include "host/commit_selection_reservations.h"
#include "host/core_request_bridge.h"
#include "host/execution_event_relay.h"
#include "host/host_commands.h"
#include "host/platform_call_plan.h"
#include "shell/command_arguments.h"
#include "json/reader.h"
#include "json/writer.h"
#include "shell/pending_cli_open_requests.h"
#include "shell/window_core_release.h"

namespace ombly::desktop {

namespace {

// The reply text of the core, as a JSON string; the dispatcher runs on the blocking pool and a
// failed pool task still answers with an envelope.
void core_execute(CommandCall& call, const CoreExecuteArgs& args) {
    const std::string& request = args.request;
    const std::string label = call.caller().window_label;
    gui::Application& app = call.shell.app;
    CoreHost& host = *call.shell.core_host;
    std::string reply;
    auto done = app.run_blocking([&] {
        reply = run_core_job(host, label, request, [&app](const std::string& payload) {
            (void)app.emit("workspace-indexing-refreshed", payload);
        });
    });
    if (!done) reply = task_failure_reply(done.error());
    call.resolve(json::Value(std::move(reply)));
}

void core_cancel(CommandCall& call, const OperationIdArgs& args) {
    const std::string& id = args.operation_id;
    const bool reserved = commit_selection_reservations().mark_cancelled(id);
    const bool running = call.shell.core_host->core.cancel_operation(id);
    call.resolve(json::Value(reserved || running));
}

void core_reserve_commit_selection(CommandCall& call, const OperationIdArgs& args) {
    const std::string& id = args.operation_id;
    const std::string label = call.caller().window_label;
    if (!call.shell.app.has_window(label)) return call.resolve(json::Value(false));
    if (!commit_selection_reservations().reserve(id, label)) return call.resolve(json::Value(false));
    // The window may have closed between the two looks; its close handling may have missed
    // the new entry.
    if (!call.shell.app.has_window(label)) {
        commit_selection_reservations().release(id, label);
        return call.resolve(json::Value(false));
    }
    call.resolve(json::Value(true));
}

void core_release_commit_selection(CommandCall& call, const OperationIdArgs& args) {
    commit_selection_reservations().release(args.operation_id, call.caller().window_label);
    call.resolve_null();
}

ChannelSend channel_send(const gui::Channel& channel) {
    return ChannelSend([channel](const std::string& text) {
        channel.send(text);
        return true;
    });
}

// The calling window owns an IDE host it opens; answers whether this is such an open.
bool claim_ide_host_open(const std::string& method, json::Value& args, const std::string& label) {
    if (method != "ideHost.control" || !args.is_object()) return false;
    const json::Value* action = args.find("action");
    if (!action || !action->is_string() || action->as_string() != "open") return false;
    json::Value* arguments = args.as_object().find("arguments");
    if (!arguments || arguments->is_null()) arguments = &args.as_object().insert("arguments", json::Object{});
    if (json::Object* object = arguments->if_object()) object->insert("ownerId", label);
    return true;
}

struct PlatformRun {
    std::string envelope;
    git::ExecutionEventSink sink;
    std::unique_ptr<ReservationReleaseGuard> guard;
    bool ide_host_open = false;
    std::string label;
};

std::string run_shared_core_task(gui::Application& app, Core& core, PlatformRun& run) {
    std::string reply = run.sink ? core.handle_with_events(run.envelope, run.sink) : core.handle(run.envelope);
    run.guard.reset();
    if (run.ide_host_open && !app.has_window(run.label)) {
        close_ide_connections(core, run.label);
        return R"({"ok":false,"error":{"message":"The authorized project window was closed"}})";
    }
    return reply;
}

git::ExecutionEventSink platform_sink(const CommandCall& call, const PlatformInvokeArgs& args,
                                                   const PlatformCallPlan& plan,
                                                   const std::optional<SharedCancelFlag>& cancel) {
    const std::string& command = plan.request.command;
    const bool agent_install = command == "agent.install" || command == "agent.installCli";
    auto agent = agent_install ? std::optional(channel_send(args.agent_events)) : std::nullopt;
    auto git = plan.flags.relay_git_events ? std::optional(channel_send(args.git_events)) : std::nullopt;
    std::shared_ptr<SharedExecutionEventRelay> relay;
    if (agent || git) relay = std::make_shared<SharedExecutionEventRelay>(std::move(agent), std::move(git));
    if (cancel) {
        auto reserved =
            std::make_shared<ReservedOperationEventSink>(call.shell.core_host->core, plan.operation_id, *cancel, relay);
        return make_event_sink([reserved](std::string_view text) { reserved->receive(text); });
    }
    if (!relay) return nullptr;
    return make_event_sink([relay](std::string_view text) { relay->relay(text); });
}

void platform_invoke(CommandCall& call, const PlatformInvokeArgs& arguments) {
    const std::string& method = arguments.command;
    json::Value args = arguments.args;
    PlatformRun run;
    run.label = call.caller().window_label;
    run.ide_host_open = claim_ide_host_open(method, args, run.label);
    if (method.size() >= 10 && method.rfind("ai_commit_", 0) == 0)
        return call.reject_message("AI commit messages are not available in this build");

    // The Git event channel is a required argument, so events always have a way back.
    auto plan = plan_platform_call(method, args, arguments.git_execution, true);
    if (!plan) return call.reject_message(plan.error());

    std::optional<SharedCancelFlag> cancel;
    if (plan->request.command == "git.prepareCommitSelection") {
        cancel = commit_selection_reservations().consume(plan->operation_id, run.label);
        if (!cancel) return call.reject_message("GIT_COMMIT_SELECTION_STALE");
        run.guard = std::make_unique<ReservationReleaseGuard>(plan->operation_id);
    }
    run.sink = platform_sink(call, arguments, *plan, cancel);
    run.envelope = plan->envelope;

    gui::Application& app = call.shell.app;
    Core& core = call.shell.core_host->core;
    std::string reply_text;
    auto done = app.run_blocking([&] { reply_text = run_shared_core_task(app, core, run); });
    run.guard.reset();
    if (!done) return call.reject_message("Shared core task failed: " + done.error());
    auto reply = json::parse(reply_text);
    if (!reply) return call.reject_message("Shared core returned invalid JSON: " + reply.error().text());
    auto result = interpret_platform_reply(method, plan->flags, *reply);
    if (!result) return call.reject_message(result.error());
    call.resolve(*result);
}

void take_pending_cli_open_requests(CommandCall& call) {
    auto pending = call.shell.state.get<PendingCliOpenRequests>();
    json::Array out;
    if (pending)
        for (json::Value& request : pending->take()) out.push_back(std::move(request));
    call.resolve(json::Value(std::move(out)));
}

}  // namespace

void release_window_commit_selections(Core& core, const std::string& label) {
    for (const std::string& id : commit_selection_reservations().close_window(label)) core.cancel_operation(id);
}

void add_core_bridge_commands(UiCommandSurface& surface) {
    surface.add_body("core_execute", &core_execute);
    surface.add_body("core_cancel", &core_cancel);
    surface.add_body("core_reserve_commit_selection", &core_reserve_commit_selection);
    surface.add_body("core_release_commit_selection", &core_release_commit_selection);
    surface.add_body("platform_invoke", &platform_invoke);
    surface.add_body("take_pending_cli_open_requests", &take_pending_cli_open_requests);
    add_host_commands(surface);
}

}  // namespace ombly::desktop
