// The per-user folders from the environment, and calendar fields of an instant.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/locale/calendar_time.h"
#include "platform/system/user_folders.h"

namespace ombly::platform::system {
namespace {

// Sets or removes variables for one test and puts the old values back at its end.
class EnvironmentOverride {
public:
    void set(const std::string& name, const std::optional<std::string>& value) {
        const char* old = std::getenv(name.c_str());
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        apply(name, value);
    }
    ~EnvironmentOverride() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) apply(it->first, it->second);
    }

private:
    static void apply(const std::string& name, const std::optional<std::string>& value) {
        if (value) ::setenv(name.c_str(), value->c_str(), 1);
        else ::unsetenv(name.c_str());
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(UserFolders, AbsoluteSettingsWinAndOthersFallBackBesideHome) {
    EnvironmentOverride environment;
    environment.set("HOME", "/home/someone");
    environment.set("XDG_CONFIG_HOME", "/elsewhere/config");
    environment.set("XDG_DATA_HOME", "relative/data");
    environment.set("TMPDIR", "/scratch");
    EXPECT_EQ(home_folder(), "/home/someone");
    EXPECT_EQ(user_settings_folder(), "/elsewhere/config");
    EXPECT_EQ(user_data_folder(), "/home/someone/.local/share");
    EXPECT_EQ(temporary_folder(), "/scratch");

    environment.set("HOME", std::nullopt);
    environment.set("XDG_CONFIG_HOME", std::nullopt);
    environment.set("TMPDIR", "tmp");
    EXPECT_EQ(home_folder(), std::nullopt);
    EXPECT_EQ(user_settings_folder(), "/.config");
    EXPECT_EQ(user_data_folder(), "/.local/share");
    EXPECT_EQ(temporary_folder(), "/tmp");
}

TEST(CalendarTime, UtcAndLocalFieldsFollowTheZone) {
    EnvironmentOverride environment;
    environment.set("TZ", "Asia/Kolkata");
    ::tzset();
    const std::time_t instant = 951782400;  // 2000-02-29T00:00:00Z
    const std::tm utc = locale::utc_calendar_time(instant);
    EXPECT_EQ(utc.tm_year + 1900, 2000);
    EXPECT_EQ(utc.tm_mon + 1, 2);
    EXPECT_EQ(utc.tm_mday, 29);
    EXPECT_EQ(utc.tm_hour, 0);
    const std::tm local = locale::local_calendar_time(instant);
    EXPECT_EQ(local.tm_mday, 29);
    EXPECT_EQ(local.tm_hour, 5);
    EXPECT_EQ(local.tm_min, 30);
    environment.set("TZ", std::nullopt);
    ::tzset();
}

}  // namespace
}  // namespace ombly::platform::system
