#include "runtime/core_request.h"

#include <tuple>

#include "codec/codec.h"
#include "git/execution_options_codec.h"
#include "runtime/registered_records.h"

namespace ombly {

namespace {

// The envelope minus its payload, which is moved out of the parsed text instead of copied.
struct EnvelopeFields {
    std::optional<std::string> id;
    std::string command;
    std::optional<std::string> operation_id;
    std::optional<std::uint64_t> timeout_milliseconds;
    std::optional<git::GitExecutionOptions> git_execution;
    std::optional<remote::Workspace> remote_workspace;
};

// Line and column of the envelope's last byte (its closing brace).
json::ReadError envelope_fault(std::string_view text, std::string description) {
    std::size_t last = text.find_last_not_of(" \t\r\n");
    if (last == std::string_view::npos) last = 0;
    json::ReadError error{std::move(description), 1, 0};
    std::size_t line_start = 0;
    for (std::size_t i = 0; i < last; ++i) {
        if (text[i] == '\n') {
            ++error.line;
            line_start = i + 1;
        }
    }
    error.column = last - line_start + 1;
    return error;
}

}  // namespace

}  // namespace ombly

template <>
struct ombly::codec::Record<ombly::EnvelopeFields> {
    using T = ombly::EnvelopeFields;
    static constexpr std::string_view name = "CoreRequest";
    static constexpr auto fields = std::tuple{
        optional("id", &T::id),
        required("command", &T::command),
        optional("operationId", &T::operation_id),
        optional("timeoutMilliseconds", &T::timeout_milliseconds),
        optional("gitExecution", &T::git_execution),
        optional("remoteWorkspace", &T::remote_workspace),
    };
};

std::span<const ombly::codec::RegisteredRecord> ombly::runtime::core_request_records() {
    static constexpr codec::RegisteredRecord records[] = {codec::registered_record<EnvelopeFields>()};
    return records;
}

namespace ombly {

json::ReadOptions request_read_options() { return json::ReadOptions{kRequestNestingLimit, true}; }

Result<CoreRequest, json::ReadError> read_core_request(std::string_view text) {
    return read_core_request(text, json::parse(text, request_read_options()));
}

Result<CoreRequest, json::ReadError> read_core_request(std::string_view text,
                                                       Result<json::Value, json::ReadError> parsed) {
    if (!parsed) return fail(std::move(parsed).error());
    json::Value& envelope = *parsed;
    json::Object* members = envelope.if_object();
    if (!members) {
        return fail(envelope_fault(text, codec::invalid_type(envelope, "struct CoreRequest").description));
    }
    CoreRequest request;
    if (json::Value* payload = members->find("payload")) request.payload = std::move(*payload);
    auto fields = codec::decode<EnvelopeFields>(envelope);
    if (!fields) return fail(envelope_fault(text, std::move(fields).error().description));
    request.id = std::move(fields->id);
    request.command = std::move(fields->command);
    request.operation_id = std::move(fields->operation_id);
    request.timeout_milliseconds = fields->timeout_milliseconds;
    request.git_execution = std::move(fields->git_execution);
    request.remote_workspace = std::move(fields->remote_workspace);
    return request;
}

}  // namespace ombly
