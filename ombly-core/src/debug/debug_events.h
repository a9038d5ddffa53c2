// The events that the debug engine raises for the interface while it handles a command.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

#include "codec/codec.h"
#include "debug/operation_result.h"
#include "json/value.h"
#include "wire/run_debug_enums.h"

namespace ombly::debug {

enum class DebugSessionState { Idle, Initializing, Ready, Launching, Running, Paused, Terminating, Terminated, Failed };

enum class OperationFailureCode { AdapterRejected, Cancelled, TimedOut, StaleReference };

enum class TerminalKind { Integrated, External };

struct ExceptionBreakpointFilter {
    std::string filter;
    std::string label;
    std::optional<std::string> description;
    bool is_default = false;
    bool supports_condition = false;
    std::optional<std::string> condition_description;
    friend bool operator==(const ExceptionBreakpointFilter&, const ExceptionBreakpointFilter&) = default;
};

struct AdapterCapabilities {
    bool supports_configuration_done = false;
    bool supports_conditional_breakpoints = false;
    bool supports_hit_conditional_breakpoints = false;
    bool supports_log_points = false;
    bool supports_function_breakpoints = false;
    bool supports_data_breakpoints = false;
    bool supports_exception_options = false;
    bool supports_exception_filter_options = false;
    bool supports_set_variable = false;
    bool supports_cancel_request = false;
    bool supports_single_thread_execution_requests = false;
    bool supports_restart_request = false;
    bool supports_terminate_request = false;
    bool supports_step_back = false;
    bool supports_exception_info_request = false;
    bool supports_step_in_targets_request = false;
    bool supports_goto_targets_request = false;
    bool supports_completions_request = false;
    bool supports_disassemble_request = false;
    bool supports_stepping_granularity = false;
    bool supports_instruction_breakpoints = false;
    bool supports_read_memory_request = false;
    std::vector<ExceptionBreakpointFilter> exception_breakpoint_filters;
    friend bool operator==(const AdapterCapabilities&, const AdapterCapabilities&) = default;
};

struct DebugBreakpoint {
    std::int64_t id = 0;
    bool verified = false;
    std::optional<std::string> message;
    std::optional<std::string> function_name;
    std::optional<std::string> data_id;
    std::optional<std::string> instruction_reference;
    std::optional<std::string> source_path;
    std::optional<std::int64_t> requested_line;
    std::optional<std::int64_t> line;
    std::optional<std::int64_t> column;
    friend bool operator==(const DebugBreakpoint&, const DebugBreakpoint&) = default;
};

struct EnvironmentVariable {
    std::string name;
    std::optional<std::string> value;
    friend bool operator==(const EnvironmentVariable&, const EnvironmentVariable&) = default;
};

struct RunInTerminalRequest {
    TerminalKind kind = TerminalKind::Integrated;
    std::optional<std::string> title;
    std::string cwd;
    std::vector<std::string> args;
    std::vector<EnvironmentVariable> environment;
    bool args_can_be_interpreted_by_shell = false;
    friend bool operator==(const RunInTerminalRequest&, const RunInTerminalRequest&) = default;
};

struct StartDebuggingRequest {
    DebugRequestKind request = DebugRequestKind::Launch;
    // The child session's configuration, keys in their stored order.
    json::Value configuration;
    friend bool operator==(const StartDebuggingRequest&, const StartDebuggingRequest&) = default;
};

// Where a projected frame or scope comes from.
namespace source {
struct Session {
    std::int64_t source_reference = 0;
    std::string name;
    std::optional<std::string> origin;
    friend bool operator==(const Session&, const Session&) = default;
};
struct Workspace {
    std::string path;
    std::optional<std::string> name;
    friend bool operator==(const Workspace&, const Workspace&) = default;
};
struct External {
    std::string grant_id;
    std::string name;
    friend bool operator==(const External&, const External&) = default;
};
}  // namespace source

using DebugSource = std::variant<source::Session, source::Workspace, source::External>;

struct ProjectedStackFrame {
    std::string id;
    std::string name;
    std::optional<DebugSource> source;
    std::optional<std::uint64_t> line;
    std::optional<std::uint64_t> column;
    std::optional<std::uint64_t> end_line;
    std::optional<std::uint64_t> end_column;
    std::optional<std::string> instruction_pointer_reference;
    std::optional<std::string> module_id;
    std::optional<std::string> presentation_hint;
    std::optional<bool> is_filtered;
    friend bool operator==(const ProjectedStackFrame&, const ProjectedStackFrame&) = default;
};

struct ProjectedScope {
    std::string name;
    std::optional<std::string> presentation_hint;
    std::uint64_t variables_reference = 0;
    std::optional<std::uint64_t> named_variables;
    std::optional<std::uint64_t> indexed_variables;
    bool expensive = false;
    std::optional<DebugSource> source;
    friend bool operator==(const ProjectedScope&, const ProjectedScope&) = default;
};

struct CapabilityState {
    bool adapter = false;
    bool extension = false;
    bool authorized = false;
    bool supported = false;
    friend bool operator==(const CapabilityState&, const CapabilityState&) = default;
};

namespace payload {
struct StackTrace {
    std::int64_t thread_id = 0;
    std::vector<ProjectedStackFrame> frames;
    std::optional<std::uint64_t> total_frames;
    friend bool operator==(const StackTrace&, const StackTrace&) = default;
};
struct Scopes {
    std::string frame_id;
    std::vector<ProjectedScope> scopes;
    friend bool operator==(const Scopes&, const Scopes&) = default;
};
struct Capabilities {
    std::uint64_t revision = 0;
    // Sorted, so that capability names come out in ascending byte order.
    std::map<std::string, CapabilityState> capabilities;
    friend bool operator==(const Capabilities&, const Capabilities&) = default;
};
}  // namespace payload

using ProjectionPayload = std::variant<payload::StackTrace, payload::Scopes, payload::Capabilities>;

struct DebugProjection {
    std::uint32_t projection_version = 0;
    std::string session_id;
    std::uint64_t stop_generation = 0;
    ProjectionPayload projection;
    friend bool operator==(const DebugProjection&, const DebugProjection&) = default;
};

namespace event {
struct StateChanged {
    DebugSessionState state = DebugSessionState::Idle;
    friend bool operator==(const StateChanged&, const StateChanged&) = default;
};
struct Initialized {
    friend bool operator==(const Initialized&, const Initialized&) = default;
};
struct Capabilities {
    AdapterCapabilities capabilities;
    friend bool operator==(const Capabilities&, const Capabilities&) = default;
};
struct Output {
    std::optional<std::string> category;
    std::string output;
    friend bool operator==(const Output&, const Output&) = default;
};
struct Stopped {
    std::string reason;
    std::optional<std::int64_t> thread_id;
    std::optional<std::string> description;
    std::uint64_t stop_generation = 0;
    friend bool operator==(const Stopped&, const Stopped&) = default;
};
struct Continued {
    std::optional<std::int64_t> thread_id;
    friend bool operator==(const Continued&, const Continued&) = default;
};
struct Terminated {
    std::optional<std::int64_t> exit_code;
    friend bool operator==(const Terminated&, const Terminated&) = default;
};
struct Breakpoint {
    DebugBreakpoint breakpoint;
    friend bool operator==(const Breakpoint&, const Breakpoint&) = default;
};
struct RunInTerminalRequested {
    std::string request_id;
    RunInTerminalRequest request;
    friend bool operator==(const RunInTerminalRequested&, const RunInTerminalRequested&) = default;
};
struct StartDebuggingRequested {
    std::string request_id;
    StartDebuggingRequest request;
    friend bool operator==(const StartDebuggingRequested&, const StartDebuggingRequested&) = default;
};
struct Projection {
    DebugProjection projection;
    friend bool operator==(const Projection&, const Projection&) = default;
};
struct ChildSessionStopRequested {
    std::string child_session_id;
    friend bool operator==(const ChildSessionStopRequested&, const ChildSessionStopRequested&) = default;
};
struct OperationCompleted {
    std::string operation_id;
    DebugOperationResult result;
    friend bool operator==(const OperationCompleted&, const OperationCompleted&) = default;
};
struct OperationFailed {
    std::string operation_id;
    std::string command;
    OperationFailureCode code = OperationFailureCode::AdapterRejected;
    std::string message;
    friend bool operator==(const OperationFailed&, const OperationFailed&) = default;
};
}  // namespace event

using DebugEvent = std::variant<event::StateChanged, event::Initialized, event::Capabilities, event::Output,
                                event::Stopped, event::Continued, event::Terminated, event::Breakpoint,
                                event::RunInTerminalRequested, event::StartDebuggingRequested, event::Projection,
                                event::ChildSessionStopRequested, event::OperationCompleted, event::OperationFailed>;

}  // namespace ombly::debug
