// Preparing one of the application's own log events before it is written: a safe scope and
// its category, fields bounded in count, depth and size with sensitive values hidden, and a
// redacted one-line message. Never fails.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "json/value.h"

namespace ombly::diagnostics {

struct LogEventRequest {
    std::string scope;
    std::string message;
    std::map<std::string, json::Value> fields;
};

struct PreparedLogEvent {
    std::string category;
    std::string scope;
    std::string message;
    std::map<std::string, json::Value> fields;
};

PreparedLogEvent log_event(LogEventRequest request);

bool is_sensitive_field_key(std::string_view key);
std::string sanitize_field_key(std::string_view key);
// Bounds `value` at nesting `depth`, charging the shared `budget`.
json::Value sanitize_field_value(const json::Value& value, std::size_t depth, std::size_t& budget);

json::Value encode_log_event(const PreparedLogEvent& event);

}  // namespace ombly::diagnostics
