// The one machine-readable shape of Git's log output that every commit list reads: the two
// format arguments, the parse of one record line into a history entry, and the date rule that
// turns the entry's local date and offset into Unix seconds.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

#include "git/reads/history_responses.h"

namespace ombly::git::history {

// The entry of every history answer (page, overview and commit lookup).
using GitHistoryEntry = std::remove_cvref_t<decltype(git::reads::GitHistoryPageResponse{}.commits.front())>;

inline constexpr std::string_view kHistoryDateArgument = "--date=format:%Y/%m/%d %H:%M %z";
inline constexpr std::string_view kHistoryPrettyArgument = "--pretty=format:%H%x1f%h%x1f%P%x1f%an%x1f%ae%x1f%ad%x1f%s%x1f%D";

// None when the line has fewer than eight fields.
std::optional<GitHistoryEntry> parse_history_record(std::string_view line);

// With an offset: "%Y/%m/%d %H:%M" local time; without: an RFC 3339 date-time. None when no
// value can be computed.
std::optional<std::int64_t> history_date_unix_seconds(std::string_view date, std::optional<std::int32_t> offset_minutes);

}  // namespace ombly::git::history
