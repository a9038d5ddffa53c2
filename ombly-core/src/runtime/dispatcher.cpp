#include "runtime/dispatcher.h"

#include <array>

#include "git/execution_events.h"
#include "git/execution_policy.h"
#include "protocol/cancellation.h"
#include "remote/sessions.h"
#include "remote/workspace.h"
#include "runtime/command_call.h"
#include "runtime/core_request.h"

namespace ombly {

namespace {

constexpr std::array<std::string_view, 13> kRemoteAdapterNames = {
    "file.read",
    "file.write",
    "lsp.startServer",
    "runConfig.selectJava",
    "workspace.search",
    "workspace.snapshot",
    "workspace.repositories",
    "workspace.replacePreview",
    "workspace.listDirectories",
    "workspace.searchEverywhere",
    "workspace.searchIndex.warm",
    "workspace.searchIndex.update",
    "workspace.searchIndex.invalidate",
};

// Tells a bound execution-event receiver that the request has started under its key.
void announce_request(git::ExecutionEventContext* events, const std::optional<std::string>& key) {
    if (!events) return;
    events->operation_id = key.value_or(std::string());
    git::send_request_started(events->sink, events->operation_id);
}

// The remote session of the request, after the command and roots have been checked.
CoreResult<std::shared_ptr<remote::RemoteSession>> check_remote_workspace(Core& core, const CoreRequest& request) {
    if (!has_remote_workspace_adapter(request.command)) {
        return fail(CoreError::make(CoreErrorCode::NotSupported, "This command has no remote workspace adapter"));
    }
    const remote::Workspace& workspace = *request.remote_workspace;
    if (!remote::is_valid_local_root(workspace.local_root) || !remote::is_valid_remote_root(workspace.remote_root)) {
        return fail(CoreError::make(CoreErrorCode::InvalidRequest,
                                    "Workspace roots must be absolute without parent components"));
    }
    return core.remote_sessions().session_by_id(workspace.session_id);
}

// Steps after the operation is registered; the caller's guard ends the registration.
CoreResult<json::Value> run_request(RequestContext& context, CoreRequest& request) {
    if (auto check = context.check_operation(); !check) return fail(std::move(check).error());

    if (request.remote_workspace) {
        auto session = check_remote_workspace(context.core, request);
        if (!session) return fail(std::move(session).error());
        context.remote_workspace = remote::CurrentWorkspace{*request.remote_workspace, std::move(session).value()};
    }

    // Options the request gives are checked before its command is looked at, for every command;
    // Git functions read the policy from the context. Without options it is all defaults.
    if (request.git_execution) {
        auto policy = git::validated_policy(std::move(request.git_execution));
        if (!policy) return fail(std::move(policy).error());
        context.git_policy = std::move(policy).value();
    }

    const auto command = core_command_from_name(request.command);
    if (!command) {
        return fail(CoreError::with_details(CoreErrorCode::NotSupported, "Unsupported core command", request.command));
    }
    CommandCall call{*command, request.id, std::move(request.payload), context};
    auto result = context.core.handler_for(*command)(call);
    // A commit step that went through must be reported as done even if cancelled meanwhile.
    if (result && *command != CoreCommand::GitWorkspaceCommitStep) {
        if (auto check = context.check_operation(); !check) return fail(std::move(check).error());
    }
    return result;
}

}  // namespace

bool has_remote_workspace_adapter(std::string_view command) {
    if (command.starts_with("git.") || command.starts_with("build.")) return true;
    for (std::string_view name : kRemoteAdapterNames) {
        if (name == command) return true;
    }
    return false;
}

CoreResponse dispatch_core_command(Core& core, std::string_view request_text,
                                   git::ExecutionEventContext* events,
                                   const request_events::RequestEventSink* request_sink) {
    return run_admitted_request(
        core, admit_core_request(core, request_text, json::parse(request_text, request_read_options())), events,
        request_sink);
}

AdmittedRequest admit_core_request(Core& core, std::string_view request_text,
                                   Result<json::Value, json::ReadError> parsed) {
    AdmittedRequest admitted{read_core_request(request_text, std::move(parsed)), std::nullopt};
    if (admitted.read) {
        const CoreRequest& request = *admitted.read;
        admitted.operation.emplace(
            core.operations().register_operation(request.operation_key(), request.timeout_milliseconds));
    }
    return admitted;
}

CoreResponse run_admitted_request(Core& core, AdmittedRequest admitted,
                                  git::ExecutionEventContext* events,
                                  const request_events::RequestEventSink* request_sink) {
    if (!admitted.read) {
        return CoreResponse::failure(std::nullopt, CoreError::with_details(CoreErrorCode::InvalidRequest,
                                                                           "Invalid JSON request",
                                                                           admitted.read.error().text()));
    }
    CoreRequest& request = *admitted.read;
    std::optional<std::string> id = request.id;
    RequestContext context(core);
    context.operation = admitted.operation->context();
    context.events = events;
    context.request_sink = request_sink;
    announce_request(events, request.operation_key());
    auto result = run_request(context, request);
    if (!result) return CoreResponse::failure(std::move(id), std::move(result).error());
    return CoreResponse::success(std::move(id), std::move(result).value());
}

}  // namespace ombly
