// One trace of the web UI as the trace batch command receives it: an object with `level`,
// `scope`, `message` and an optional `payload`, or an array of those four in that order.
#pragma once

#include <string>

#include "base/result.h"
#include "json/value.h"

namespace ombly::logging {

struct FrontendTraceEntry {
    std::string level, scope, message;
    json::Value payload;
};

Result<FrontendTraceEntry, std::string> decode_trace_entry(const json::Value& value);

}  // namespace ombly::logging
