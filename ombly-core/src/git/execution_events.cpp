#include "git/execution_events.h"

#include <array>

#include "git/secret_redaction.h"
#include "json/utf8.h"
#include "json/writer.h"

namespace ombly::execution_events {

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Length of the scheme ("https", "http" or "ssh", any case) followed by "://" at `at`, or 0.
std::size_t url_scheme_length(std::string_view text, std::size_t at) {
    static constexpr std::array<std::string_view, 3> kSchemes = {"https", "http", "ssh"};
    for (std::string_view scheme : kSchemes) {
        if (text.size() - at < scheme.size() + 3) continue;
        bool same = true;
        for (std::size_t i = 0; i < scheme.size() && same; ++i) same = lower(text[at + i]) == scheme[i];
        if (same && text.substr(at + scheme.size(), 3) == "://") return scheme.size();
    }
    return 0;
}

bool is_white_space(std::uint32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Decodes the character at `at` (invalid bytes count as one character that is no space).
std::uint32_t code_point_at(std::string_view text, std::size_t at, std::size_t& length) {
    const auto lead = static_cast<unsigned char>(text[at]);
    length = json::utf8_sequence_length(text.data() + at, text.data() + text.size());
    if (length <= 1) {
        length = 1;
        return lead < 0x80 ? lead : 0xFFFD;
    }
    std::uint32_t value = lead & (0xFF >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) value = (value << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    return value;
}

// End of the user information that starts at `at` (the position of its "@"), or npos.
std::size_t user_info_end(std::string_view text, std::size_t at) {
    std::size_t position = at;
    while (position < text.size()) {
        std::size_t length = 0;
        const std::uint32_t c = code_point_at(text, position, length);
        if (c == '@') return position > at ? position : std::string_view::npos;
        if (c == '/' || is_white_space(c)) return std::string_view::npos;
        position += length;
    }
    return std::string_view::npos;
}

}  // namespace

void deliver_event(ExecutionEventSink sink, const json::Object& event) {
    if (!sink || !*sink) return;
    auto text = json::write(json::Value(event));
    if (!text) return;  // an event that cannot be written is dropped
    (*sink)(*text);
}

json::Object event_head(const std::string& operation_id, std::string_view type) {
    json::Object event;
    event.append_new("operationId", json::Value(operation_id));
    event.append_new("type", json::Value(type));
    return event;
}

void emit_event(ExecutionEventContext* context, json::Object event) {
    if (!context) return;
    const std::string operation_id = context->operation_id;
    const ExecutionEventSink sink = context->sink;
    const json::Value* type = event.find("type");
    if (type && type->if_string() && *type->if_string() == "remoteResult") {
        event.insert("invocationId", context->current_remote_invocation ? json::Value(*context->current_remote_invocation)
                                                                        : json::Value());
    }
    event.insert("operationId", json::Value(operation_id));
    deliver_event(sink, event);
}

void send_request_started(const ExecutionEventSink& sink, const std::string& operation_id) {
    deliver_event(sink, event_head(operation_id, "requestStarted"));
}

void send_request_finished(const ExecutionEventSink& sink, const std::string& operation_id, json::Value error) {
    json::Object event = event_head(operation_id, "requestFinished");
    event.append_new("error", std::move(error));
    deliver_event(sink, event);
}

std::string redact_command_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t scheme = url_scheme_length(text, at);
        if (scheme > 0) {
            const std::size_t info_start = at + scheme + 3;
            const std::size_t info_end = user_info_end(text, info_start);
            if (info_end != std::string_view::npos) {
                out.append(text.substr(at, scheme));
                out.append("://redacted@");
                at = info_end + 1;
                continue;
            }
        }
        out.push_back(text[at]);
        ++at;
    }
    return redact_shared_secrets(std::move(out));
}

}  // namespace ombly::execution_events
