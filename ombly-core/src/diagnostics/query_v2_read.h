// One line of a source through the full reading, shared by the line readers of the
// structured query.
#pragma once

#include <cstdint>
#include <string_view>

#include "diagnostics/query_v2.h"

namespace ombly::diagnostics::query_v2 {

// The line number of the line at `index` of the source (saturating).
std::uint64_t line_number_of(const SourceInput& input, std::uint64_t index);

// Parses the line at `index` (its budget already taken) and hands a record to `yield`;
// false when `yield` asked to stop.
bool read_line(SourceInput& input, QueryState& state, std::string_view line, std::uint64_t index,
               const RecordSink& yield);

}  // namespace ombly::diagnostics::query_v2
