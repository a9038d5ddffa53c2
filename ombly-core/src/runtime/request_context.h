// What one request carries down every handler call instead of thread-local slots: its
// cancellation flag and deadline, its Git execution policy, the remote workspace it works in,
// the receivers of its events, the log that collects its Git runs, and the core whose tables
// (operations, sessions, locks, caches) it uses. Each dispatched request has its own; a nested
// request gets a fresh one and leaves the outer one as it was.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "git/execution_events.h"
#include "git/execution_policy.h"
#include "git/git_invocation.h"
#include "protocol/cancellation.h"
#include "remote/workspace.h"

namespace ombly {

class Core;

namespace request_events {

// The sink that handlers publishing progress take for the request, with the operation id read
// from the request text.
struct RequestEventSink {
    git::ExecutionEventSink sink;
    std::string operation_id;
};

}  // namespace request_events

struct RequestContext {
    explicit RequestContext(Core& owner) : core(owner) {}

    Core& core;
    // No flag outside dispatched requests: checks then succeed.
    cancellation::OperationContext operation;
    // The request's `gitExecution`, already validated; all defaults when the request had none.
    git::GitExecutionOptions git_policy;
    std::optional<remote::CurrentWorkspace> remote_workspace;
    // Bound by a caller that follows the request's execution events; null otherwise.
    git::ExecutionEventContext* events = nullptr;
    const request_events::RequestEventSink* request_sink = nullptr;
    // Collects every Git run while a Git command gathers its invocations; null otherwise.
    std::vector<git::GitInvocation>* invocation_log = nullptr;

    // The remote workspace of the request, or null when it runs locally.
    const remote::CurrentWorkspace* remote() const { return remote_workspace ? &*remote_workspace : nullptr; }
    // `cancelled` or `timed_out` once the request's flag is set or its deadline has passed.
    CoreStatus check_operation() const { return cancellation::check_operation(operation); }
};

}  // namespace ombly
