#include "debug/debug_update.h"

#include <array>
#include <tuple>

#include "codec/codec.h"

namespace ombly::codec {

template <>
struct Enum<debug::DebugSessionState> {
    static constexpr std::array<std::string_view, 9> tokens = {
        "idle", "initializing", "ready", "launching", "running", "paused", "terminating", "terminated", "failed"};
};

template <>
struct Enum<debug::OperationFailureCode> {
    static constexpr std::array<std::string_view, 4> tokens = {"adapterRejected", "cancelled", "timedOut",
                                                               "staleReference"};
};

template <>
struct Enum<debug::TerminalKind> {
    static constexpr std::array<std::string_view, 2> tokens = {"integrated", "external"};
};

template <>
struct Record<debug::ExceptionBreakpointFilter> {
    using T = debug::ExceptionBreakpointFilter;
    static constexpr std::string_view name = "ExceptionBreakpointFilter";
    static constexpr auto fields = std::tuple{
        required("filter", &T::filter),
        required("label", &T::label),
        optional("description", &T::description).null_when_none(),
        required("default", &T::is_default),
        required("supportsCondition", &T::supports_condition),
        optional("conditionDescription", &T::condition_description).null_when_none(),
    };
};

template <>
struct Record<debug::AdapterCapabilities> {
    using T = debug::AdapterCapabilities;
    static constexpr std::string_view name = "AdapterCapabilities";
    static constexpr auto fields = std::tuple{
        required("supportsConfigurationDone", &T::supports_configuration_done),
        required("supportsConditionalBreakpoints", &T::supports_conditional_breakpoints),
        required("supportsHitConditionalBreakpoints", &T::supports_hit_conditional_breakpoints),
        required("supportsLogPoints", &T::supports_log_points),
        required("supportsFunctionBreakpoints", &T::supports_function_breakpoints),
        required("supportsDataBreakpoints", &T::supports_data_breakpoints),
        required("supportsExceptionOptions", &T::supports_exception_options),
        required("supportsExceptionFilterOptions", &T::supports_exception_filter_options),
        required("supportsSetVariable", &T::supports_set_variable),
        required("supportsCancelRequest", &T::supports_cancel_request),
        required("supportsSingleThreadExecutionRequests", &T::supports_single_thread_execution_requests),
        required("supportsRestartRequest", &T::supports_restart_request),
        required("supportsTerminateRequest", &T::supports_terminate_request),
        required("supportsStepBack", &T::supports_step_back),
        required("supportsExceptionInfoRequest", &T::supports_exception_info_request),
        required("supportsStepInTargetsRequest", &T::supports_step_in_targets_request),
        required("supportsGotoTargetsRequest", &T::supports_goto_targets_request),
        required("supportsCompletionsRequest", &T::supports_completions_request),
        required("supportsDisassembleRequest", &T::supports_disassemble_request),
        required("supportsSteppingGranularity", &T::supports_stepping_granularity),
        required("supportsInstructionBreakpoints", &T::supports_instruction_breakpoints),
        required("supportsReadMemoryRequest", &T::supports_read_memory_request),
        required("exceptionBreakpointFilters", &T::exception_breakpoint_filters),
    };
};

template <>
struct Record<debug::DebugBreakpoint> {
    using T = debug::DebugBreakpoint;
    static constexpr std::string_view name = "DebugBreakpoint";
    static constexpr auto fields = std::tuple{
        required("id", &T::id),
        required("verified", &T::verified),
        optional("message", &T::message).null_when_none(),
        optional("functionName", &T::function_name).null_when_none(),
        optional("dataId", &T::data_id).null_when_none(),
        optional("instructionReference", &T::instruction_reference),
        optional("sourcePath", &T::source_path).null_when_none(),
        optional("requestedLine", &T::requested_line),
        optional("line", &T::line).null_when_none(),
        optional("column", &T::column).null_when_none(),
    };
};

template <>
struct Record<debug::EnvironmentVariable> {
    using T = debug::EnvironmentVariable;
    static constexpr std::string_view name = "EnvironmentVariable";
    static constexpr auto fields = std::tuple{
        required("name", &T::name),
        optional("value", &T::value).null_when_none(),
    };
};

template <>
struct Record<debug::RunInTerminalRequest> {
    using T = debug::RunInTerminalRequest;
    static constexpr std::string_view name = "RunInTerminalRequest";
    static constexpr auto fields = std::tuple{
        required("kind", &T::kind),
        optional("title", &T::title).null_when_none(),
        required("cwd", &T::cwd),
        required("args", &T::args),
        required("environment", &T::environment),
        required("argsCanBeInterpretedByShell", &T::args_can_be_interpreted_by_shell),
    };
};

template <>
struct Record<debug::StartDebuggingRequest> {
    using T = debug::StartDebuggingRequest;
    static constexpr std::string_view name = "StartDebuggingRequest";
    static constexpr auto fields = std::tuple{
        required("request", &T::request),
        required("configuration", &T::configuration),
    };
};

template <>
struct Record<debug::source::Session> {
    using T = debug::source::Session;
    static constexpr std::string_view name = "DebugSource::Session";
    static constexpr bool variant = true;
    static constexpr auto fields = std::tuple{
        required("sourceReference", &T::source_reference),
        required("name", &T::name),
        optional("origin", &T::origin).null_when_none(),
    };
};

template <>
struct Record<debug::source::Workspace> {
    using T = debug::source::Workspace;
    static constexpr std::string_view name = "DebugSource::Workspace";
    static constexpr bool variant = true;
    static constexpr auto fields = std::tuple{
        required("path", &T::path),
        optional("name", &T::name).null_when_none(),
    };
};

template <>
struct Record<debug::source::External> {
    using T = debug::source::External;
    static constexpr std::string_view name = "DebugSource::External";
    static constexpr bool variant = true;
    static constexpr auto fields = std::tuple{
        required("grantID", &T::grant_id),
        required("name", &T::name),
    };
};

template <>
struct TaggedUnion<debug::DebugSource> {
    static constexpr std::string_view name = "DebugSource";
    static constexpr std::string_view tag = "kind";
    static constexpr std::array<std::string_view, 3> tokens = {"session", "workspace", "external"};
};

template <>
struct Record<debug::ProjectedStackFrame> {
    using T = debug::ProjectedStackFrame;
    static constexpr std::string_view name = "StackFrame";
    static constexpr auto fields = std::tuple{
        required("id", &T::id),
        required("name", &T::name),
        optional("source", &T::source),
        optional("line", &T::line),
        optional("column", &T::column),
        optional("endLine", &T::end_line),
        optional("endColumn", &T::end_column),
        optional("instructionPointerReference", &T::instruction_pointer_reference),
        optional("moduleID", &T::module_id),
        optional("presentationHint", &T::presentation_hint),
        optional("isFiltered", &T::is_filtered),
    };
};

template <>
struct Record<debug::ProjectedScope> {
    using T = debug::ProjectedScope;
    static constexpr std::string_view name = "Scope";
    static constexpr auto fields = std::tuple{
        required("name", &T::name),
        optional("presentationHint", &T::presentation_hint),
        required("variablesReference", &T::variables_reference),
        optional("namedVariables", &T::named_variables),
        optional("indexedVariables", &T::indexed_variables),
        required("expensive", &T::expensive),
        optional("source", &T::source),
    };
};

template <>
struct Record<debug::CapabilityState> {
    using T = debug::CapabilityState;
    static constexpr std::string_view name = "CapabilityState";
    static constexpr auto fields = std::tuple{
        required("adapter", &T::adapter),
        required("extension", &T::extension),
        required("authorized", &T::authorized),
        required("supported", &T::supported),
    };
};

template <>
struct Record<debug::payload::StackTrace> {
    using T = debug::payload::StackTrace;
    static constexpr std::string_view name = "ProjectionPayload::StackTrace";
    static constexpr bool variant = true;
    static constexpr auto fields = std::tuple{
        required("threadID", &T::thread_id),
        required("frames", &T::frames),
        optional("totalFrames", &T::total_frames),
    };
};

template <>
struct Record<debug::payload::Scopes> {
    using T = debug::payload::Scopes;
    static constexpr std::string_view name = "ProjectionPayload::Scopes";
    static constexpr bool variant = true;
    static constexpr auto fields = std::tuple{
        required("frameID", &T::frame_id),
        required("scopes", &T::scopes),
    };
};

template <>
struct Record<debug::payload::Capabilities> {
    using T = debug::payload::Capabilities;
    static constexpr std::string_view name = "ProjectionPayload::Capabilities";
    static constexpr bool variant = true;
    static constexpr auto fields = std::tuple{
        required("revision", &T::revision),
        required("capabilities", &T::capabilities),
    };
};

template <>
struct TaggedUnion<debug::ProjectionPayload> {
    static constexpr std::string_view name = "ProjectionPayload";
    static constexpr std::string_view tag = "kind";
    static constexpr std::array<std::string_view, 3> tokens = {"stackTrace", "scopes", "capabilities"};
};

template <>
struct Record<debug::DebugProjection> {
    using T = debug::DebugProjection;
    static constexpr std::string_view name = "DebugProjection";
    static constexpr auto fields = std::tuple{
        required("projectionVersion", &T::projection_version),
        required("sessionID", &T::session_id),
        required("stopGeneration", &T::stop_generation),
        required("projection", &T::projection),
    };
};

#define OMBLY_DEBUG_EVENT_VARIANT(Type, ...)                                  \
    template <>                                                               \
    struct Record<debug::event::Type> {                                       \
        using T = debug::event::Type;                                         \
        static constexpr std::string_view name = "DebugEvent::" #Type;        \
        static constexpr bool variant = true;                                 \
        static constexpr auto fields = std::tuple{__VA_ARGS__};               \
    };

OMBLY_DEBUG_EVENT_VARIANT(StateChanged, required("state", &T::state))
OMBLY_DEBUG_EVENT_VARIANT(Initialized)
OMBLY_DEBUG_EVENT_VARIANT(Capabilities, required("capabilities", &T::capabilities))
OMBLY_DEBUG_EVENT_VARIANT(Output, optional("category", &T::category).null_when_none(), required("output", &T::output))
OMBLY_DEBUG_EVENT_VARIANT(Stopped, required("reason", &T::reason), optional("threadId", &T::thread_id).null_when_none(),
                          optional("description", &T::description).null_when_none(),
                          required("stopGeneration", &T::stop_generation))
OMBLY_DEBUG_EVENT_VARIANT(Continued, optional("threadId", &T::thread_id).null_when_none())
OMBLY_DEBUG_EVENT_VARIANT(Terminated, optional("exitCode", &T::exit_code).null_when_none())
OMBLY_DEBUG_EVENT_VARIANT(Breakpoint, required("breakpoint", &T::breakpoint))
OMBLY_DEBUG_EVENT_VARIANT(RunInTerminalRequested, required("requestId", &T::request_id),
                          required("request", &T::request))
OMBLY_DEBUG_EVENT_VARIANT(StartDebuggingRequested, required("requestId", &T::request_id),
                          required("request", &T::request))
OMBLY_DEBUG_EVENT_VARIANT(Projection, required("projection", &T::projection))
OMBLY_DEBUG_EVENT_VARIANT(ChildSessionStopRequested, required("childSessionId", &T::child_session_id))
OMBLY_DEBUG_EVENT_VARIANT(OperationCompleted, required("operationId", &T::operation_id),
                          required("result", &T::result))
OMBLY_DEBUG_EVENT_VARIANT(OperationFailed, required("operationId", &T::operation_id), required("command", &T::command),
                          required("code", &T::code), required("message", &T::message))

#undef OMBLY_DEBUG_EVENT_VARIANT

template <>
struct TaggedUnion<debug::DebugEvent> {
    static constexpr std::string_view name = "DebugEvent";
    static constexpr std::string_view tag = "type";
    static constexpr std::array<std::string_view, 14> tokens = {
        "stateChanged", "initialized", "capabilities", "output", "stopped",
        "continued", "terminated", "breakpoint", "runInTerminalRequested", "startDebuggingRequested",
        "projection", "childSessionStopRequested", "operationCompleted", "operationFailed",
    };
};

// An event element: `sequence` first, then the event's tag and keys at the same level.
template <>
struct Codec<debug::SequencedDebugEvent> {
    static json::Value encode(const debug::SequencedDebugEvent& in) {
        json::Object members;
        members.append_new("sequence", json::Value(in.sequence));
        json::Value event = codec::encode(in.event);
        for (json::Member& member : event.as_object()) members.append_new(std::move(member.key), std::move(member.value));
        return json::Value(std::move(members));
    }
};

template <>
struct Record<debug::DebugUpdate> {
    using T = debug::DebugUpdate;
    static constexpr std::string_view name = "DebugUpdate";
    static constexpr auto fields = std::tuple{
        required("sessionId", &T::session_id),
        required("state", &T::state),
        required("outboundFrames", &T::outbound_frames),
        required("events", &T::events),
    };
};

}  // namespace ombly::codec

namespace ombly::debug {

json::Value encode_debug_update(DebugUpdate update) { return codec::encode(update); }

}  // namespace ombly::debug
