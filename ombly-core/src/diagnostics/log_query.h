// The plain-text log query of the application's log view: lines of caller-supplied texts
// filtered by category, level, session, search text and time, ordered by time stamp, session
// and sequence, newest kept up to the limit. Never fails.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/value.h"

namespace ombly::diagnostics {

struct LogSource {
    std::string category;
    std::string text;
};

struct LogQueryRequest {
    std::vector<LogSource> sources;
    std::optional<std::string> category;
    std::optional<std::string> minimum_level;
    std::optional<std::string> session_id;
    std::optional<std::string> search;
    std::optional<std::string> since;
    std::optional<std::string> until;
    std::optional<std::uint64_t> limit;
};

struct LogQueryResponse {
    std::string content;
    bool truncated = false;
    std::uint64_t matched_lines = 0;
};

LogQueryResponse query_logs(const LogQueryRequest& request);
json::Value encode_log_query(const LogQueryResponse& response);

}  // namespace ombly::diagnostics
