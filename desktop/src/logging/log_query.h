// Reading the application log back: the query over the managed files of the current folder
// (session, category, level, text and time filters, newest files first, redacted) and the
// tail of the file being written.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "json/value.h"
#include "logging/log_runtime.h"

namespace ombly::logging {

struct LogSelection {
    std::optional<std::string> category;
    std::optional<std::string> minimum_level;
    std::optional<std::string> session;
    std::optional<std::string> search;
    std::optional<std::string> since;
    std::optional<std::string> until;
};

struct LogQuerySection {
    std::string label;
    std::string category;
    std::string text;
};

struct LogQuerySections {
    std::vector<LogQuerySection> sections;
    bool truncated = false;
};

struct LogQueryResult {
    std::string content;
    bool truncated = false;
    std::uint64_t matched_lines = 0;
};

struct LogReadResult {
    std::string path;
    std::string content;
    std::uint64_t target_line = 1;
    bool truncated = false;
};

Result<LogSelection, std::string> decode_log_selection(const json::Value& value);
Result<LogQuerySections, std::string> query_logs(const LoggingHandle& handle, const LogSelection& selection);
Result<LogQueryResult, std::string> query_ombly_logs(const LoggingHandle& handle, const LogSelection& selection);
Result<LogReadResult, std::string> read_ombly_log(const LoggingHandle& handle);

json::Value encode_query_result(const LogQueryResult& result);
json::Value encode_read_result(const LogReadResult& result);

}  // namespace ombly::logging
