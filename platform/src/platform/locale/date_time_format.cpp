#include "platform/locale/date_time_format.h"

#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <clocale>
#include <cstdlib>
#include <memory>

namespace ombly::platform::locale {

namespace {

std::int64_t floor_div(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The proleptic Gregorian year of a day count since 1970-01-01.
std::int64_t year_of_days(std::int64_t days) {
    // Civil-from-days (Howard Hinnant's algorithm).
    const std::int64_t z = days + 719468;
    const std::int64_t era = floor_div(z, 146097);
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    return yoe + era * 400 + (month <= 2 ? 1 : 0);
}

// The locale of the environment ("de_DE.UTF-8" -> "de_DE"); ICU's default otherwise.
icu::Locale user_locale() {
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        std::string id(value);
        id = id.substr(0, id.find_first_of(".@"));
        if (id == "C" || id == "POSIX") return icu::Locale("en_US_POSIX");
        return icu::Locale(id.c_str());
    }
    return icu::Locale::getDefault();
}

Result<FormattedDateTime, std::string> format_with(std::int64_t milliseconds, const icu::Locale& where,
                                                   std::unique_ptr<icu::TimeZone> zone) {
    const std::int64_t seconds = floor_div(milliseconds, 1000);
    const std::int64_t days = floor_div(seconds, 86400);
    if (days + 719163 > INT32_MAX || days + 719163 < INT32_MIN) return fail(std::string("Invalid date/time timestamp"));
    const std::int64_t year = year_of_days(days);
    if (year < -262143 || year > 262142) return fail(std::string("Invalid date/time timestamp"));

    // Whole seconds only: two instants within one second give the same texts.
    const UDate instant = static_cast<UDate>(seconds) * 1000.0;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(zone->clone(), where, status));
    if (U_FAILURE(status)) return fail(std::string("Could not read system date/time format: ") + u_errorName(status));
    calendar->setTime(instant, status);
    const int32_t local_year = calendar->get(UCAL_EXTENDED_YEAR, status);
    if (U_FAILURE(status) || local_year < 0 || local_year > 65535)
        return fail(std::string("Date is outside the system format range"));

    std::unique_ptr<icu::DateFormat> date(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, where));
    std::unique_ptr<icu::DateFormat> time(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, where));
    if (!date || !time) return fail(std::string("Could not read system short time format: no formatter for the locale"));
    date->setTimeZone(*zone);
    time->setTimeZone(*zone);
    FormattedDateTime out;
    icu::UnicodeString text;
    date->format(instant, text);
    text.toUTF8String(out.date);
    text.remove();
    time->format(instant, text);
    text.toUTF8String(out.time);
    if (out.date.empty() || out.time.empty()) return fail(std::string("Could not format system date/time"));
    return out;
}

}  // namespace

Result<FormattedDateTime, std::string> format_system_date_time(std::int64_t milliseconds) {
    return format_with(milliseconds, user_locale(), std::unique_ptr<icu::TimeZone>(icu::TimeZone::detectHostTimeZone()));
}

Result<FormattedDateTime, std::string> format_date_time_in(std::int64_t milliseconds, const std::string& locale,
                                                           const std::string& zone) {
    return format_with(milliseconds, icu::Locale(locale.c_str()),
                       std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone(zone.c_str())));
}

}  // namespace ombly::platform::locale
