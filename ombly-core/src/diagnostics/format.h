// Selected record lines turned into text for the clipboard: Markdown with an environment
// line, or pretty-printed JSON. Every line must already be a canonical, redacted record.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "diagnostics/record.h"
#include "json/value.h"

namespace ombly::diagnostics {

enum class LogRecordsFormat : std::uint8_t { Json, Markdown };

struct LogRecordsEnvironment {
    std::string app_version;
    std::string os_version;
    std::string architecture;
    std::vector<std::string> plugins;
};

struct FormatLogRecordsRequest {
    std::vector<std::string> lines;
    LogRecordsFormat format = LogRecordsFormat::Json;
    std::optional<LogRecordsEnvironment> environment;
};

RecordResult<std::string> format_log_records(const FormatLogRecordsRequest& request);

json::Value encode_structured_log_record(const LogRecord& record);
json::Value encode_structured_log_records(const std::vector<LogRecord>& records);

// JSON text indented by two spaces, no trailing newline.
std::string write_pretty(const json::Value& value);

}  // namespace ombly::diagnostics
