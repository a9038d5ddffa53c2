#include "git/history/history_record.h"

#include "git/repository/git_text.h"

namespace ombly::git::history {
namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

bool leap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

unsigned days_in_month(std::int64_t y, unsigned m) {
    static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : kDays[m - 1];
}

// Reads exactly `count` digits at `at`.
std::optional<unsigned> fixed_digits(std::string_view text, std::size_t at, std::size_t count) {
    if (at + count > text.size()) return std::nullopt;
    unsigned value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (!digit(text[i])) return std::nullopt;
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
    }
    return value;
}

std::optional<std::int64_t> civil_seconds(std::int64_t y, unsigned mo, unsigned d, unsigned h, unsigned mi, unsigned s) {
    if (mo < 1 || mo > 12 || d < 1 || d > days_in_month(y, mo) || h > 23 || mi > 59 || s > 60) return std::nullopt;
    return days_from_civil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s;
}

// "YYYY/MM/DD HH:MM" exactly.
std::optional<std::int64_t> slash_form(std::string_view text) {
    if (text.size() != 16 || text[4] != '/' || text[7] != '/' || text[10] != ' ' || text[13] != ':') return std::nullopt;
    const auto y = fixed_digits(text, 0, 4);
    const auto mo = fixed_digits(text, 5, 2);
    const auto d = fixed_digits(text, 8, 2);
    const auto h = fixed_digits(text, 11, 2);
    const auto mi = fixed_digits(text, 14, 2);
    if (!y || !mo || !d || !h || !mi) return std::nullopt;
    return civil_seconds(*y, *mo, *d, *h, *mi, 0);
}

std::optional<std::int64_t> rfc3339(std::string_view text) {
    if (text.size() < 20 || text[4] != '-' || text[7] != '-' || text[13] != ':' || text[16] != ':') return std::nullopt;
    if (text[10] != 'T' && text[10] != 't' && text[10] != ' ') return std::nullopt;
    const auto y = fixed_digits(text, 0, 4);
    const auto mo = fixed_digits(text, 5, 2);
    const auto d = fixed_digits(text, 8, 2);
    const auto h = fixed_digits(text, 11, 2);
    const auto mi = fixed_digits(text, 14, 2);
    const auto s = fixed_digits(text, 17, 2);
    if (!y || !mo || !d || !h || !mi || !s) return std::nullopt;
    std::size_t at = 19;
    if (text[at] == '.') {
        ++at;
        const std::size_t start = at;
        while (at < text.size() && digit(text[at])) ++at;
        if (at == start) return std::nullopt;
    }
    if (at >= text.size()) return std::nullopt;
    std::int64_t offset = 0;
    if (text[at] == 'Z' || text[at] == 'z') {
        if (at + 1 != text.size()) return std::nullopt;
    } else if (text[at] == '+' || text[at] == '-') {
        if (at + 6 != text.size() || text[at + 3] != ':') return std::nullopt;
        const auto oh = fixed_digits(text, at + 1, 2);
        const auto om = fixed_digits(text, at + 4, 2);
        if (!oh || !om || *oh > 23 || *om > 59) return std::nullopt;
        offset = (*oh * 60 + *om) * 60;
        if (text[at] == '-') offset = -offset;
    } else {
        return std::nullopt;
    }
    const auto local = civil_seconds(*y, *mo, *d, *h, *mi, *s == 60 ? 59 : *s);
    if (!local) return std::nullopt;
    return *local + (*s == 60 ? 1 : 0) - offset;
}

}  // namespace

std::optional<std::int64_t> history_date_unix_seconds(std::string_view date, std::optional<std::int32_t> offset_minutes) {
    if (offset_minutes) {
        const std::int64_t offset_seconds = static_cast<std::int64_t>(*offset_minutes) * 60;
        if (offset_seconds <= -86400 || offset_seconds >= 86400) return std::nullopt;
        const auto local = slash_form(date);
        if (!local) return std::nullopt;
        return *local - offset_seconds;
    }
    return rfc3339(date);
}

std::optional<GitHistoryEntry> parse_history_record(std::string_view line) {
    std::string_view fields[8];
    std::size_t count = 0;
    std::size_t start = 0;
    while (count < 8) {
        const std::size_t end = line.find('\x1f', start);
        fields[count++] = line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    if (count < 8) return std::nullopt;
    GitHistoryEntry entry;
    entry.hash = fields[0];
    entry.short_hash = fields[1];
    for (const std::string_view parent : split_white_space(fields[2])) entry.parent_hashes.emplace_back(parent);
    entry.author_name = fields[3];
    entry.author_email = fields[4];
    entry.subject = fields[6];
    // Only up to the eighth field: a subject holding U+001F pushes its rest further along.
    const std::string_view decorations = fields[7];
    entry.decorations = decorations.substr(0, decorations.find('\x1f'));
    const std::string_view date = fields[5];
    const std::size_t space = date.rfind(' ');
    entry.date = date;
    if (space != std::string_view::npos && date.size() - space - 1 == 5) {
        const std::string_view zone = date.substr(space + 1);
        const auto hh = fixed_digits(zone, 1, 2);
        const auto mm = fixed_digits(zone, 3, 2);
        if ((zone[0] == '+' || zone[0] == '-') && hh && mm && *hh <= 23 && *mm <= 59) {
            const auto minutes = static_cast<std::int32_t>(*hh * 60 + *mm);
            entry.date_utc_offset_minutes = zone[0] == '-' ? -minutes : minutes;
            entry.date = date.substr(0, space);
        }
    }
    entry.date_unix_seconds = history_date_unix_seconds(entry.date, entry.date_utc_offset_minutes);
    return entry;
}

}  // namespace ombly::git::history
