// One application log entry and its single line in the session's log files: building a record
// from a caller's level, scope, message and fields (normalised and redacted on the caller's
// thread), and the byte-exact line grammar shared by the writer, the panic path and the query.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"
#include "logging/log_redaction.h"

namespace ombly::logging {

enum class AppLogLevel : std::uint8_t { Debug = 0, Info = 1, Warn = 2, Error = 3 };

std::string_view level_text(AppLogLevel level);

using LogFields = std::map<std::string, std::string>;

struct AppLogRecord {
    std::string scope;
    std::string message;
    std::string repeat_key;
    std::chrono::system_clock::time_point timestamp;
    LogFields fields;
    std::uint64_t sequence = 0;
    AppLogLevel level = AppLogLevel::Info;
};

AppLogRecord build_log_record(AppLogLevel level, std::string_view scope, std::string_view message,
                              const LogFields& fields, const ProfilePathPatterns& profile);

// The record's line, ending in one line feed, at most 4096 bytes with it.
std::string format_log_line(const AppLogRecord& record, std::string_view session_id);

std::string render_field_value(const json::Value& value);
std::string to_snake_case(std::string_view key);

// RFC 3339 in UTC with "+00:00" and the shortest of 0, 3, 6 or 9 fraction digits.
std::string rfc3339_utc(std::chrono::system_clock::time_point instant);

}  // namespace ombly::logging
