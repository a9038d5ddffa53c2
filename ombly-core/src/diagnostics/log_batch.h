// Batches of structured events and file headers turned into log lines, each with its
// channel or its own error; runs of repeated events can be folded into one summary.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/record.h"
#include "diagnostics/record_writer.h"
#include "json/value.h"

namespace ombly::diagnostics {

struct EncodeLogBatchRequest {
    json::Value previous_event;  // null when absent
    bool deduplicate = false;
    bool validate_catalog = false;
    std::vector<LogFileHeader> headers;
    std::vector<json::Value> events;
};

struct EncodeLogBatchResponse {
    std::vector<record::BatchEntry> headers;
    std::optional<std::string> session_path;
    std::vector<record::BatchEntry> results;
};

EncodeLogBatchResponse encode_log_batch(const EncodeLogBatchRequest& request);

json::Value encode_log_batch_response(const EncodeLogBatchResponse& response);

// Adds `key` with one object per entry: "channel", "line", "error" ({"code", "reason"}),
// each only when present. A value already under `key` is replaced.
void serialize_log_entries_field(json::Object& object, std::string_view key,
                                 const std::vector<record::BatchEntry>& entries);

}  // namespace ombly::diagnostics
