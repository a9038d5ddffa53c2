#include "git/history/history_query.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "codec/codec.h"
#include "git/history/history_record.h"

namespace ombly::git::history {
namespace {

struct HistoryDateQueryEntry {
    std::string id;
    std::string date;
    std::optional<std::int32_t> utc_offset_minutes;
    std::optional<double> fallback_unix_seconds;
};

struct HistoryDateQuery {
    std::vector<HistoryDateQueryEntry> entries;
    std::optional<double> before_unix_seconds;
    std::optional<double> after_unix_seconds;
};

}  // namespace
}  // namespace ombly::git::history

template <>
struct ombly::codec::Record<ombly::git::history::HistoryDateQueryEntry> {
    using T = ombly::git::history::HistoryDateQueryEntry;
    static constexpr std::string_view name = "HistoryDateQueryEntry";
    static constexpr auto fields = std::tuple{
        required("id", &T::id),
        required("date", &T::date),
        optional("utcOffsetMinutes", &T::utc_offset_minutes),
        optional("fallbackUnixSeconds", &T::fallback_unix_seconds),
    };
};

template <>
struct ombly::codec::Record<ombly::git::history::HistoryDateQuery> {
    using T = ombly::git::history::HistoryDateQuery;
    static constexpr std::string_view name = "HistoryDateQuery";
    static constexpr auto fields = std::tuple{
        required("entries", &T::entries),
        optional("beforeUnixSeconds", &T::before_unix_seconds),
        optional("afterUnixSeconds", &T::after_unix_seconds),
    };
};

namespace ombly::git::history {

CoreResult<json::Value> match_history_dates(const json::Value& payload) {
    const CoreError invalid = CoreError::make(CoreErrorCode::InvalidRequest, "Invalid Git history date query");
    auto query = codec::decode<HistoryDateQuery>(payload);
    if (!query) return fail(invalid);
    if (query->entries.size() > kHistoryQueryMaxEntries) return fail(invalid);
    for (const auto& bound : {query->before_unix_seconds, query->after_unix_seconds}) {
        if (bound && !std::isfinite(*bound)) return fail(invalid);
    }
    std::unordered_set<std::string> seen;
    json::Array matching;
    for (const HistoryDateQueryEntry& entry : query->entries) {
        if (entry.id.empty() || entry.id.size() > 256 || entry.date.size() > 128) return fail(invalid);
        if (!seen.insert(entry.id).second) return fail(invalid);
        std::optional<double> instant;
        if (auto seconds = history_date_unix_seconds(entry.date, entry.utc_offset_minutes)) {
            instant = static_cast<double>(*seconds);
        } else if (!entry.utc_offset_minutes && entry.fallback_unix_seconds && std::isfinite(*entry.fallback_unix_seconds)) {
            instant = *entry.fallback_unix_seconds;
        }
        if (!instant) continue;
        if (query->after_unix_seconds && !(*instant >= *query->after_unix_seconds)) continue;
        if (query->before_unix_seconds && !(*instant < *query->before_unix_seconds)) continue;
        matching.push_back(json::Value(entry.id));
    }
    json::Object answer;
    answer.append_new("matchingIds", json::Value(std::move(matching)));
    return json::Value(std::move(answer));
}

CoreResult<json::Value> serve_history_query(CommandCall& call) { return match_history_dates(call.payload); }

}  // namespace ombly::git::history
