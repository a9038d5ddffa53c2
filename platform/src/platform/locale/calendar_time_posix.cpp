#include "platform/locale/calendar_time.h"

namespace ombly::platform::locale {

std::tm utc_calendar_time(std::time_t instant) {
    std::tm fields{};
    ::gmtime_r(&instant, &fields);
    return fields;
}

std::tm local_calendar_time(std::time_t instant) {
    std::tm fields{};
    ::localtime_r(&instant, &fields);
    return fields;
}

}  // namespace ombly::platform::locale
