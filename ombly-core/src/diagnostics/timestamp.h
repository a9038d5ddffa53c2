// RFC 3339 date-times as the log store reads them, and the UTC forms it writes.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ombly::diagnostics {

// An instant in UTC: seconds since 1970-01-01T00:00:00Z (leap seconds kept apart) and the
// fraction in nanoseconds.
struct Instant {
    std::int64_t seconds = 0;
    std::uint32_t nanos = 0;
    bool leap_second = false;  // the text's seconds value was 60: after every instant of second 59
    friend bool operator==(const Instant&, const Instant&) = default;
    friend std::strong_ordering operator<=>(const Instant& a, const Instant& b) {
        if (auto order = a.seconds <=> b.seconds; order != 0) return order;
        if (auto order = a.leap_second <=> b.leap_second; order != 0) return order;
        return a.nanos <=> b.nanos;
    }
};

// Date, "T"/"t"/" ", time with an optional fraction, then "Z"/"z" or "+hh:mm"/"-hh:mm".
std::optional<Instant> parse_rfc3339(std::string_view text);

// "2024-05-01T10:00:00.000Z" (milliseconds truncated); empty when the year leaves 0000-9999.
std::string format_utc_millis(const Instant& instant);
// "2024-05-01T10:00:00Z"; empty when the year leaves 0000-9999.
std::string format_utc_seconds(const Instant& instant);

struct CivilTime {
    std::int64_t year;
    unsigned month, day, hour, minute, second;
};
CivilTime civil_from_seconds(std::int64_t seconds);
std::int64_t seconds_from_civil(const CivilTime& time);
bool is_valid_date(std::int64_t year, unsigned month, unsigned day);

}  // namespace ombly::diagnostics
