// Source breakpoints moved to the lines they occupy after the queued source edits, each with
// the position in the request's list of the breakpoint it came from.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/value.h"

namespace ombly::debug {

struct RelocatedBreakpoint {
    std::int64_t line = 0;
    std::optional<std::int64_t> column;
    bool enabled = true;
    std::optional<std::string> condition;
    std::optional<std::string> hit_condition;
    std::optional<std::string> log_message;
    friend bool operator==(const RelocatedBreakpoint&, const RelocatedBreakpoint&) = default;
};

struct BreakpointRelocation {
    std::vector<RelocatedBreakpoint> breakpoints;
    // One zero-based index into the request's list per element of `breakpoints`.
    std::vector<std::uint64_t> original_indices;
    friend bool operator==(const BreakpointRelocation&, const BreakpointRelocation&) = default;
};

json::Value encode_debug_breakpoint_relocation(BreakpointRelocation relocation);

}  // namespace ombly::debug
