// Writing a structured event as one record line: names and keys checked, values turned to
// text and redacted, the timestamp normalised, and the longest values shortened first when
// the line would not fit its budget. Also the pieces that fold runs of repeated events.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "diagnostics/record.h"

namespace ombly::diagnostics::record {

RecordResult<std::string> render_event(const StructuredLogEvent& event);

// Cuts `value` to the longest prefix, on a character boundary, whose quoted encoded length
// stays within `budget`.
void shrink_to_budget(std::string& value, std::size_t budget);

// Context keys other than "truncated", longest encoded value first, then by key.
std::vector<std::string> truncation_order(const std::map<std::string, std::string>& context);

// One entry of a batch's results: a line with its channel, or an error.
struct BatchEntry {
    std::optional<std::string> channel;
    std::optional<std::string> line;
    std::optional<RecordError> error;
};

StructuredLogEvent repeated_summary(const StructuredLogEvent& first, const StructuredLogEvent& last, std::uint64_t count);

struct RunStart {
    StructuredLogEvent event;
    std::optional<std::string> channel;
};

void flush_repeated(std::vector<BatchEntry>& results, const std::optional<RunStart>& first,
                    const std::optional<StructuredLogEvent>& last, std::uint64_t& count);

std::uint64_t event_fingerprint(const StructuredLogEvent& event, const std::optional<std::string>& channel);

}  // namespace ombly::diagnostics::record
