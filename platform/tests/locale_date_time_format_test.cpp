// Short date and time texts of an instant in a given locale and zone.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/locale/date_time_format.h"

namespace ombly::platform::locale {
namespace {

TEST(DateTimeFormat, FormatsInTheZoneAndLocale) {
    auto epoch = format_date_time_in(0, "en_US", "America/New_York");
    ASSERT_TRUE(epoch) << epoch.error();
    EXPECT_EQ(epoch->date, "12/31/69");
    EXPECT_NE(epoch->time.find("7:00"), std::string::npos) << epoch->time;
    auto german = format_date_time_in(86400000LL * 365, "de_DE", "UTC");
    ASSERT_TRUE(german);
    EXPECT_EQ(german->date, "01.01.71");
    EXPECT_EQ(german->time, "00:00");
}

TEST(DateTimeFormat, IgnoresMillisecondsAndRefusesOutOfRange) {
    auto a = format_date_time_in(1000, "en_US", "UTC");
    auto b = format_date_time_in(1999, "en_US", "UTC");
    auto before = format_date_time_in(-1, "en_US", "UTC");
    ASSERT_TRUE(a && b && before);
    EXPECT_EQ(a->time, b->time);
    EXPECT_EQ(before->date, "12/31/69");
    EXPECT_EQ(format_date_time_in(INT64_MAX, "en_US", "UTC").error(), "Invalid date/time timestamp");
    EXPECT_EQ(format_date_time_in(-62135596800000LL - 86400000LL * 400, "en_US", "UTC").error(),
              "Date is outside the system format range");
    EXPECT_TRUE(format_system_date_time(0));
}

}  // namespace
}  // namespace ombly::platform::locale
