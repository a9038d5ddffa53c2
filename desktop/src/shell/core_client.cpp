#include "shell/core_client.h"

#include "json/reader.h"
#include "json/writer.h"

namespace ombly::desktop {

std::optional<std::string> CoreCallError::message() const {
    const json::Value* text = error.is_object() ? error.find("message") : nullptr;
    if (!text || !text->is_string()) return std::nullopt;
    return text->as_string();
}

CoreReply::CoreReply(std::string text) : text_(std::move(text)) {
    auto parsed = json::parse(text_);
    if (parsed)
        parsed_ = std::move(*parsed);
    else
        failure_ = parsed.error().text();
}

CoreReply CoreReply::unwritable(std::string description) {
    CoreReply reply{std::string()};
    reply.parsed_.reset();
    reply.failure_ = std::move(description);
    reply.unwritable_ = true;
    return reply;
}

bool CoreReply::ok() const {
    const json::Value* flag = parsed_ && parsed_->is_object() ? parsed_->find("ok") : nullptr;
    return flag && flag->is_bool() && flag->as_bool();
}

const json::Value* CoreReply::data_member() const { return ok() ? parsed_->find("data") : nullptr; }

Status<CoreCallError> CoreReply::check() const {
    if (!parsed_)
        return fail(CoreCallError{unwritable_ ? CoreCallError::Kind::Unwritable : CoreCallError::Kind::Unreadable,
                                  failure_, {}});
    if (ok()) return Ok{};
    const json::Value* error = parsed_->is_object() ? parsed_->find("error") : nullptr;
    json::Value value = error ? *error : json::Value();
    auto text = json::write(value);
    return fail(CoreCallError{CoreCallError::Kind::Refused, text ? std::move(*text) : text.error().description,
                              std::move(value)});
}

CoreClient::CoreClient(Core& core)
    : entry_([&core](std::string_view request_text) { return core.handle(request_text); }) {}

CoreClient::CoreClient(CoreRequestEntry entry) : entry_(std::move(entry)) {}

CoreEnvelope CoreEnvelope::of(std::string_view command, json::Value payload, const CoreCallOptions& options) {
    return CoreEnvelope{options.id,      options.operation_id, options.git_execution, std::string(command),
                        std::move(payload), options.timeout_milliseconds};
}

CoreReply CoreClient::exchange(std::string_view command, json::Value payload, const CoreCallOptions& options) const {
    return send(codec::encode(CoreEnvelope::of(command, std::move(payload), options)));
}

CoreReply CoreClient::send(const json::Value& request) const {
    auto text = json::write(request);
    if (!text) return CoreReply::unwritable(text.error().description);
    return CoreReply(entry_(*text));
}

}  // namespace ombly::desktop
