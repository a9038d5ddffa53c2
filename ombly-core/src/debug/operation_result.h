// The result of a debug operation that the adapter completed: one kind per inspection or
// control command, written with `kind` first and the kind's own keys after it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

#include "codec/codec.h"
#include "wire/debug_variable.h"

namespace ombly::debug {

struct DebugThread {
    std::int64_t id = 0;
    std::string name;
    friend bool operator==(const DebugThread&, const DebugThread&) = default;
};

struct StackTraceFrame {
    std::int64_t id = 0;
    std::string name;
    std::optional<std::string> source_path;
    std::optional<std::int64_t> source_reference;
    std::optional<std::string> instruction_pointer_reference;
    std::int64_t line = 0;
    std::int64_t column = 0;
    bool is_filtered = false;
    friend bool operator==(const StackTraceFrame&, const StackTraceFrame&) = default;
};

struct DebugScope {
    std::string name;
    std::int64_t variables_reference = 0;
    bool expensive = false;
    std::int64_t named_variables = 0;
    std::int64_t indexed_variables = 0;
    std::optional<std::string> presentation_hint;
    friend bool operator==(const DebugScope&, const DebugScope&) = default;
};

// Exception details nest to any depth through `inner_exceptions`.
struct ExceptionDetails {
    std::optional<std::string> message;
    std::optional<std::string> type_name;
    std::optional<std::string> full_type_name;
    std::optional<std::string> evaluate_name;
    std::optional<std::string> stack_trace;
    std::vector<ExceptionDetails> inner_exceptions;
    friend bool operator==(const ExceptionDetails&, const ExceptionDetails&) = default;
};

struct ExceptionInfoResult {
    std::string exception_id;
    std::optional<std::string> description;
    std::string break_mode;
    std::optional<ExceptionDetails> details;
    friend bool operator==(const ExceptionInfoResult&, const ExceptionInfoResult&) = default;
};

struct StepInTarget {
    std::int64_t id = 0;
    std::string label;
    std::optional<std::int64_t> line;
    std::optional<std::int64_t> column;
    std::optional<std::int64_t> end_line;
    std::optional<std::int64_t> end_column;
    friend bool operator==(const StepInTarget&, const StepInTarget&) = default;
};

struct GotoTarget {
    std::int64_t id = 0;
    std::string label;
    std::int64_t line = 0;
    std::optional<std::int64_t> column;
    std::optional<std::int64_t> end_line;
    std::optional<std::int64_t> end_column;
    std::optional<std::string> instruction_pointer_reference;
    friend bool operator==(const GotoTarget&, const GotoTarget&) = default;
};

struct CompletionItem {
    std::string label;
    std::string text;
    std::optional<std::string> detail;
    std::optional<std::string> kind;
    std::optional<std::int64_t> start;
    std::optional<std::int64_t> length;
    friend bool operator==(const CompletionItem&, const CompletionItem&) = default;
};

struct DisassembledInstruction {
    std::string address;
    std::optional<std::string> instruction_bytes;
    std::string instruction;
    std::optional<std::string> symbol;
    std::optional<std::string> source_path;
    std::optional<std::int64_t> line;
    friend bool operator==(const DisassembledInstruction&, const DisassembledInstruction&) = default;
};

namespace result {

struct RedefineClasses {
    std::vector<std::string> changed_classes;
    friend bool operator==(const RedefineClasses&, const RedefineClasses&) = default;
};
struct Acknowledged {
    std::string command;
    friend bool operator==(const Acknowledged&, const Acknowledged&) = default;
};
struct Threads {
    std::vector<DebugThread> threads;
    friend bool operator==(const Threads&, const Threads&) = default;
};
struct StackTrace {
    std::vector<StackTraceFrame> stack_frames;
    friend bool operator==(const StackTrace&, const StackTrace&) = default;
};
struct Scopes {
    std::vector<DebugScope> scopes;
    friend bool operator==(const Scopes&, const Scopes&) = default;
};
struct Variables {
    std::vector<DebugVariable> variables;
    friend bool operator==(const Variables&, const Variables&) = default;
};
struct Evaluate {
    DebugVariable variable;
    friend bool operator==(const Evaluate&, const Evaluate&) = default;
};
struct ExceptionInfo {
    ExceptionInfoResult exception_info;
    friend bool operator==(const ExceptionInfo&, const ExceptionInfo&) = default;
};
struct SetVariable {
    DebugVariable variable;
    friend bool operator==(const SetVariable&, const SetVariable&) = default;
};
struct DataBreakpointInfo {
    std::optional<std::string> data_id;
    std::string description;
    std::vector<std::string> access_types;
    bool can_persist = false;
    friend bool operator==(const DataBreakpointInfo&, const DataBreakpointInfo&) = default;
};
struct StepInTargets {
    std::vector<StepInTarget> targets;
    friend bool operator==(const StepInTargets&, const StepInTargets&) = default;
};
struct GotoTargets {
    std::vector<GotoTarget> targets;
    friend bool operator==(const GotoTargets&, const GotoTargets&) = default;
};
struct Completions {
    std::vector<CompletionItem> items;
    friend bool operator==(const Completions&, const Completions&) = default;
};
struct Disassemble {
    std::vector<DisassembledInstruction> instructions;
    friend bool operator==(const Disassemble&, const Disassemble&) = default;
};
struct ReadMemory {
    std::string address;
    std::uint64_t unreadable_bytes = 0;
    std::string data_base64;
    friend bool operator==(const ReadMemory&, const ReadMemory&) = default;
};

}  // namespace result

using DebugOperationResult =
    std::variant<result::RedefineClasses, result::Acknowledged, result::Threads, result::StackTrace, result::Scopes,
                 result::Variables, result::Evaluate, result::ExceptionInfo, result::SetVariable,
                 result::DataBreakpointInfo, result::StepInTargets, result::GotoTargets, result::Completions,
                 result::Disassemble, result::ReadMemory>;

}  // namespace ombly::debug

namespace ombly::codec {

template <>
struct Record<debug::DebugThread> {
    using T = debug::DebugThread;
    static constexpr std::string_view name = "DebugThread";
    static constexpr auto fields = std::tuple{required("id", &T::id), required("name", &T::name)};
};

template <>
struct Record<debug::StackTraceFrame> {
    using T = debug::StackTraceFrame;
    static constexpr std::string_view name = "StackTraceFrame";
    static constexpr auto fields = std::tuple{
        required("id", &T::id),
        required("name", &T::name),
        optional("sourcePath", &T::source_path).null_when_none(),
        optional("sourceReference", &T::source_reference),
        optional("instructionPointerReference", &T::instruction_pointer_reference),
        required("line", &T::line),
        required("column", &T::column),
        required("isFiltered", &T::is_filtered),
    };
};

template <>
struct Record<debug::DebugScope> {
    using T = debug::DebugScope;
    static constexpr std::string_view name = "DebugScope";
    static constexpr auto fields = std::tuple{
        required("name", &T::name),
        required("variablesReference", &T::variables_reference),
        required("expensive", &T::expensive),
        required("namedVariables", &T::named_variables),
        required("indexedVariables", &T::indexed_variables),
        optional("presentationHint", &T::presentation_hint),
    };
};

template <>
struct Record<debug::ExceptionDetails> {
    using T = debug::ExceptionDetails;
    static constexpr std::string_view name = "ExceptionDetails";
    static constexpr auto fields = std::tuple{
        optional("message", &T::message).null_when_none(),
        optional("typeName", &T::type_name).null_when_none(),
        optional("fullTypeName", &T::full_type_name).null_when_none(),
        optional("evaluateName", &T::evaluate_name).null_when_none(),
        optional("stackTrace", &T::stack_trace).null_when_none(),
        defaulted("innerExceptions", &T::inner_exceptions),
    };
};

template <>
struct Record<debug::ExceptionInfoResult> {
    using T = debug::ExceptionInfoResult;
    static constexpr std::string_view name = "ExceptionInfoResult";
    static constexpr auto fields = std::tuple{
        required("exceptionId", &T::exception_id),
        optional("description", &T::description).null_when_none(),
        required("breakMode", &T::break_mode),
        optional("details", &T::details).null_when_none(),
    };
};

template <>
struct Record<debug::StepInTarget> {
    using T = debug::StepInTarget;
    static constexpr std::string_view name = "StepInTarget";
    static constexpr auto fields = std::tuple{
        required("id", &T::id),
        required("label", &T::label),
        optional("line", &T::line).null_when_none(),
        optional("column", &T::column).null_when_none(),
        optional("endLine", &T::end_line).null_when_none(),
        optional("endColumn", &T::end_column).null_when_none(),
    };
};

template <>
struct Record<debug::GotoTarget> {
    using T = debug::GotoTarget;
    static constexpr std::string_view name = "GotoTarget";
    static constexpr auto fields = std::tuple{
        required("id", &T::id),
        required("label", &T::label),
        required("line", &T::line),
        optional("column", &T::column).null_when_none(),
        optional("endLine", &T::end_line).null_when_none(),
        optional("endColumn", &T::end_column).null_when_none(),
        optional("instructionPointerReference", &T::instruction_pointer_reference).null_when_none(),
    };
};

template <>
struct Record<debug::CompletionItem> {
    using T = debug::CompletionItem;
    static constexpr std::string_view name = "CompletionItem";
    static constexpr auto fields = std::tuple{
        required("label", &T::label),
        required("text", &T::text),
        optional("detail", &T::detail).null_when_none(),
        optional("kind", &T::kind).null_when_none(),
        optional("start", &T::start).null_when_none(),
        optional("length", &T::length).null_when_none(),
    };
};

template <>
struct Record<debug::DisassembledInstruction> {
    using T = debug::DisassembledInstruction;
    static constexpr std::string_view name = "DisassembledInstruction";
    static constexpr auto fields = std::tuple{
        required("address", &T::address),
        optional("instructionBytes", &T::instruction_bytes).null_when_none(),
        required("instruction", &T::instruction),
        optional("symbol", &T::symbol).null_when_none(),
        optional("sourcePath", &T::source_path).null_when_none(),
        optional("line", &T::line).null_when_none(),
    };
};

#define OMBLY_DEBUG_RESULT_VARIANT(Type, Name, ...)                                   \
    template <>                                                                       \
    struct Record<debug::result::Type> {                                              \
        using T = debug::result::Type;                                                \
        static constexpr std::string_view name = "DebugOperationResult::" Name;       \
        static constexpr bool variant = true;                                         \
        static constexpr auto fields = std::tuple{__VA_ARGS__};                       \
    };

OMBLY_DEBUG_RESULT_VARIANT(RedefineClasses, "RedefineClasses", required("changedClasses", &T::changed_classes))
OMBLY_DEBUG_RESULT_VARIANT(Acknowledged, "Acknowledged", required("command", &T::command))
OMBLY_DEBUG_RESULT_VARIANT(Threads, "Threads", required("threads", &T::threads))
OMBLY_DEBUG_RESULT_VARIANT(StackTrace, "StackTrace", required("stackFrames", &T::stack_frames))
OMBLY_DEBUG_RESULT_VARIANT(Scopes, "Scopes", required("scopes", &T::scopes))
OMBLY_DEBUG_RESULT_VARIANT(Variables, "Variables", required("variables", &T::variables))
OMBLY_DEBUG_RESULT_VARIANT(Evaluate, "Evaluate", required("variable", &T::variable))
OMBLY_DEBUG_RESULT_VARIANT(ExceptionInfo, "ExceptionInfo", required("exceptionInfo", &T::exception_info))
OMBLY_DEBUG_RESULT_VARIANT(SetVariable, "SetVariable", required("variable", &T::variable))
OMBLY_DEBUG_RESULT_VARIANT(DataBreakpointInfo, "DataBreakpointInfo",
                           optional("dataId", &T::data_id).null_when_none(),
                           required("description", &T::description), required("accessTypes", &T::access_types),
                           required("canPersist", &T::can_persist))
OMBLY_DEBUG_RESULT_VARIANT(StepInTargets, "StepInTargets", required("targets", &T::targets))
OMBLY_DEBUG_RESULT_VARIANT(GotoTargets, "GotoTargets", required("targets", &T::targets))
OMBLY_DEBUG_RESULT_VARIANT(Completions, "Completions", required("items", &T::items))
OMBLY_DEBUG_RESULT_VARIANT(Disassemble, "Disassemble", required("instructions", &T::instructions))
OMBLY_DEBUG_RESULT_VARIANT(ReadMemory, "ReadMemory", required("address", &T::address),
                           required("unreadableBytes", &T::unreadable_bytes),
                           required("dataBase64", &T::data_base64))

#undef OMBLY_DEBUG_RESULT_VARIANT

template <>
struct TaggedUnion<debug::DebugOperationResult> {
    static constexpr std::string_view name = "DebugOperationResult";
    static constexpr std::string_view tag = "kind";
    static constexpr std::array<std::string_view, 15> tokens = {
        "redefineClasses", "acknowledged", "threads", "stackTrace", "scopes",
        "variables", "evaluate", "exceptionInfo", "setVariable", "dataBreakpointInfo",
        "stepInTargets", "gotoTargets", "completions", "disassemble", "readMemory",
    };
};

}  // namespace ombly::codec
