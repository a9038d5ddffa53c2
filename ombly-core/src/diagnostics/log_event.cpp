#include "diagnostics/log_event.h"

#include <algorithm>

#include "diagnostics/channel.h"
#include "diagnostics/redaction.h"
#include "base/text/utf8.h"

namespace ombly::diagnostics {

namespace {

constexpr std::size_t kScopeLength = 120;
constexpr std::size_t kKeyLength = 80;
constexpr std::size_t kEntries = 24;
constexpr std::size_t kFieldBudget = 2048;
constexpr std::size_t kStopThreshold = 63;
constexpr std::size_t kValueCost = 64;
constexpr std::size_t kKeyCost = 16;
constexpr std::size_t kStringLength = 1024;
constexpr std::size_t kDepth = 4;
constexpr std::size_t kInputCut = 16384;
constexpr std::size_t kMessageLength = 2048;
constexpr std::string_view kTruncated = "\xE2\x80\xA6[truncated]";

// Keeps ASCII letters, digits, ".", "_" and "-"; every other character (a whole UTF-8
// sequence, or a stray byte) becomes one "_". At most `limit` characters.
std::string sanitise_name(std::string_view text, std::size_t limit) {
    std::string out;
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size() && count < limit; ++count) {
        const char c = text[at];
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                          c == '_' || c == '-';
        const std::size_t length = text::utf8_sequence_length(text.data() + at, text.data() + text.size());
        out.push_back(keep ? c : '_');
        at += length == 0 ? 1 : length;
    }
    return out;
}

void cut_with_marker(std::string& text, std::size_t keep) {
    text.resize(text::utf8_boundary_at_or_below(text, keep));
    text.append(kTruncated);
}

void cut_long_input(std::string& text) {
    if (text.size() > kInputCut) cut_with_marker(text, kInputCut - kTruncated.size() - 2);
}

void charge(std::size_t& budget, std::size_t cost) { budget = budget > cost ? budget - cost : 0; }

}  // namespace

bool is_sensitive_field_key(std::string_view key) {
    std::string normalised;
    for (char c : key) {
        if (c == '-' || c == '_') continue;
        normalised.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    for (std::string_view word : {"password", "token", "authorization", "secret", "apikey", "cookie", "source",
                                  "content", "buffer", "history", "environment"}) {
        if (normalised.find(word) != std::string::npos) return true;
    }
    return false;
}

std::string sanitize_field_key(std::string_view key) { return sanitise_name(key, kKeyLength); }

json::Value sanitize_field_value(const json::Value& value, std::size_t depth, std::size_t& budget) {
    charge(budget, kValueCost);
    if (const std::string* text = value.if_string()) {
        std::string bounded = *text;
        cut_long_input(bounded);
        bounded = redact_text(bounded);
        const std::size_t limit = std::min(budget, kStringLength);
        if (bounded.size() > limit) {
            if (limit < 17) {
                bounded.clear();
                bounded.append(kTruncated);
            } else {
                cut_with_marker(bounded, limit - 16);
            }
        }
        charge(budget, bounded.size());
        return json::Value(std::move(bounded));
    }
    if (!value.is_array() && !value.is_object()) return value;
    if (depth >= kDepth) return json::Value("[max-depth]");
    if (const json::Array* items = value.if_array()) {
        json::Array kept;
        for (std::size_t i = 0; i < items->size() && i < kEntries; ++i) {
            if (budget <= kStopThreshold) break;
            kept.push_back(sanitize_field_value((*items)[i], depth + 1, budget));
        }
        return json::Value(std::move(kept));
    }
    json::Object kept;
    std::size_t taken = 0;
    for (const json::Member& member : value.as_object()) {
        if (taken++ >= kEntries || budget <= kStopThreshold) break;
        json::Value bounded = is_sensitive_field_key(member.key) ? json::Value("<redacted>")
                                                                 : sanitize_field_value(member.value, depth + 1, budget);
        std::string key = sanitize_field_key(member.key);
        charge(budget, key.size() + kKeyCost);
        kept.insert(std::move(key), std::move(bounded));
    }
    return json::Value(std::move(kept));
}

PreparedLogEvent log_event(LogEventRequest request) {
    PreparedLogEvent prepared;
    prepared.scope = sanitise_name(request.scope, kScopeLength);
    prepared.category = channel::category_of(prepared.scope);

    std::size_t budget = kFieldBudget;
    std::size_t taken = 0;
    for (const auto& [key, value] : request.fields) {
        if (taken++ >= kEntries || budget <= kStopThreshold) break;
        json::Value bounded =
            is_sensitive_field_key(key) ? json::Value("<redacted>") : sanitize_field_value(value, 0, budget);
        std::string sanitised = sanitize_field_key(key);
        charge(budget, sanitised.size() + kKeyCost);
        prepared.fields.insert_or_assign(std::move(sanitised), std::move(bounded));
    }

    std::string message = std::move(request.message);
    cut_long_input(message);
    message = redact_text(message);
    std::string one_line;
    one_line.reserve(message.size());
    for (std::size_t i = 0; i < message.size(); ++i) {
        if (message[i] == '\r' && i + 1 < message.size() && message[i + 1] == '\n') {
            one_line.append("\\n");
            ++i;
        } else if (message[i] == '\n') {
            one_line.append("\\n");
        } else if (message[i] == '\r') {
            one_line.append("\\r");
        } else {
            one_line.push_back(message[i]);
        }
    }
    if (one_line.size() > kMessageLength) cut_with_marker(one_line, kMessageLength - 16);
    prepared.message = std::move(one_line);
    return prepared;
}

json::Value encode_log_event(const PreparedLogEvent& event) {
    json::Object object;
    object.append_new("category", json::Value(event.category));
    object.append_new("scope", json::Value(event.scope));
    object.append_new("message", json::Value(event.message));
    json::Object fields;
    for (const auto& [key, value] : event.fields) fields.append_new(key, value);
    object.append_new("fields", json::Value(std::move(fields)));
    return json::Value(std::move(object));
}

}  // namespace ombly::diagnostics
