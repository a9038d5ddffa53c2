// The date window over history entries supplied by the UI: which of them fall between two
// instants, by the date rule of the history records.
#pragma once

#include "runtime/command_call.h"

namespace ombly::git::history {

inline constexpr std::size_t kHistoryQueryMaxEntries = 4096;

// {"matchingIds": [...]}, or "Invalid Git history date query".
CoreResult<json::Value> match_history_dates(const json::Value& payload);

CoreResult<json::Value> serve_history_query(CommandCall& call);

}  // namespace ombly::git::history
