// An instant broken down into calendar fields, in UTC or in the user's time zone.
#pragma once

#include <ctime>

namespace ombly::platform::locale {

std::tm utc_calendar_time(std::time_t instant);
// In the process's time zone (from the environment), daylight saving time applied.
std::tm local_calendar_time(std::time_t instant);

}  // namespace ombly::platform::locale
