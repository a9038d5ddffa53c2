#include "runtime/git_core_request.h"

#include <optional>

#include "json/reader.h"
#include "runtime/core.h"
#include "runtime/request_context.h"

namespace ombly {

namespace {

// `operationId`, else `id`, of a request text that is a JSON object; only strings count.
std::string operation_id_of(std::string_view request_text) {
    auto parsed = json::parse(request_text);
    if (!parsed || !parsed->is_object()) return {};
    const json::Value* key = parsed->find("operationId");
    if (!key) key = parsed->find("id");
    return key && key->is_string() ? key->as_string() : std::string();
}

json::Value summary_from_error(const json::Value& source) {
    const json::Value* code = source.find("code");
    const json::Value* message = source.find("message");
    const json::Value* details = source.find("details");
    json::Object summary;
    summary.append_new("code", code ? *code : json::Value());
    summary.append_new("message", json::Value(git::redact_command_text(
                                      message && message->is_string() ? message->as_string() : "Git operation failed")));
    summary.append_new("details", details && details->is_string()
                                      ? json::Value(git::redact_command_text(details->as_string()))
                                      : json::Value());
    return json::Value(std::move(summary));
}

json::Value summary_from_exit_code(std::int64_t exit_code) {
    json::Object summary;
    summary.append_new("code", json::Value("process_failed"));
    summary.append_new("message", json::Value("Git exited with code " + std::to_string(exit_code)));
    return json::Value(std::move(summary));
}

bool present(const json::Value* value) { return value && !value->is_null(); }

}  // namespace

json::Value failure_summary(std::string_view response_text) {
    auto parsed = json::parse(response_text);
    if (!parsed) return json::Value();
    const json::Value& response = *parsed;
    if (const json::Value* error = response.find("error"); present(error)) return summary_from_error(*error);
    if (const json::Value* failure = response.at_pointer("/data/operationError"); present(failure)) {
        return summary_from_error(*failure);
    }
    if (const json::Value* exit_code = response.at_pointer("/data/exitCode"); exit_code && exit_code->is_integer()) {
        const bool fits = exit_code->kind() == json::Kind::Int || exit_code->as_uint() <= INT64_MAX;
        const std::int64_t code = exit_code->kind() == json::Kind::Int ? exit_code->as_int()
                                                                        : static_cast<std::int64_t>(exit_code->as_uint());
        if (fits && code != 0) return summary_from_exit_code(code);
    }
    return json::Value();
}

std::string Core::handle_with_events(std::string_view request_text, git::ExecutionEventSink sink) {
    const request_events::RequestEventSink request_sink{sink, operation_id_of(request_text)};
    git::ExecutionEventContext events{{}, sink, 0, {}};

    std::string response = serve(request_text, &events, &request_sink);

    git::send_request_finished(sink, events.operation_id, failure_summary(response));
    return response;
}

}  // namespace ombly
