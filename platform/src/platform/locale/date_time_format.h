// An instant in the user's short date and short time formats, in the user's time zone.
#pragma once

#include <cstdint>
#include <string>

#include "base/result.h"

namespace ombly::platform::locale {

struct FormattedDateTime {
    std::string date;
    std::string time;
};

// `milliseconds` since the epoch; milliseconds never show. The locale and zone default to
// the process's (from the environment).
Result<FormattedDateTime, std::string> format_system_date_time(std::int64_t milliseconds);

// The same with an explicit ICU locale id ("en_US") and zone id ("America/New_York").
Result<FormattedDateTime, std::string> format_date_time_in(std::int64_t milliseconds, const std::string& locale,
                                                           const std::string& zone);

}  // namespace ombly::platform::locale
