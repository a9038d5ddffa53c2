#include <gtest/gtest.h>

#include "logging/log_settings.h"
#include "logging_test_support.h"

namespace ombly::logging {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;

TEST(LogSettings, LoadingAcceptsTheKnownShapes) {
    ScratchFolder scratch;
    const fs::path path = scratch.path() / "ombly-log-settings.json";
    EXPECT_FALSE(load_log_config(path).config.custom_root);
    EXPECT_FALSE(load_log_config(path).problem);
    EXPECT_FALSE(fs::exists(path));

    struct Case {
        const char* text;
        std::optional<std::string> root;
        bool problem;
    };
    const Case cases[] = {
        {R"({"custom_root": null, "other": [1, 2]})", std::nullopt, false},
        {R"({"custom_root": "/data/logs"})", "/data/logs", false},
        {R"(["/data/logs"])", "/data/logs", false},
        {R"({})", std::nullopt, false},
        {"{\"custom_root\": null}\n  \n", std::nullopt, false},
        {R"([])", std::nullopt, true},
        {R"({"custom_root": null, "custom_root": "x"})", std::nullopt, true},
        {R"({"custom_root": "x"} z)", std::nullopt, true},
        {R"(42)", std::nullopt, true},
        {"", std::nullopt, true},
    };
    for (const Case& c : cases) {
        testing::write_file(path, c.text);
        const LoadedLogConfig loaded = load_log_config(path);
        EXPECT_EQ(loaded.config.custom_root, c.root) << c.text;
        EXPECT_EQ(loaded.problem.has_value(), c.problem) << c.text;
    }
    testing::write_file(path, "[]");
    EXPECT_EQ(*load_log_config(path).problem, "invalid length 0, expected struct HostLogConfig with 1 element");
}

TEST(LogSettings, SavingWritesThePrettyFormThroughAStagedFile) {
    ScratchFolder scratch;
    const fs::path path = scratch.path() / "config" / "ombly-log-settings.json";
    ASSERT_TRUE(save_log_config(path, HostLogConfig{"D:\\Logs"}));
    EXPECT_EQ(testing::read_file(path), "{\n  \"custom_root\": \"D:\\\\Logs\"\n}");
    EXPECT_FALSE(fs::exists(scratch.path() / "config" / "ombly-log-settings.json.tmp"));
    EXPECT_EQ(load_log_config(path).config.custom_root, "D:\\Logs");
    ASSERT_TRUE(save_log_config(path, HostLogConfig{}));
    EXPECT_EQ(testing::read_file(path), "{\n  \"custom_root\": null\n}");
    EXPECT_EQ(save_log_config("ombly-log-settings.json", {}).error(), "Log configuration path has no parent directory");
}

TEST(LogSettings, CustomFolderLayout) {
    EXPECT_EQ(custom_log_directory("/data"), fs::path("/data/Ombly/logs"));
    EXPECT_EQ(custom_log_directory(""), fs::path("Ombly/logs"));
    EXPECT_EQ(default_log_directory(std::nullopt).error(), "unknown path");
}

TEST(LogSettings, ProbeReportsWhyAFolderCannotBeUsed) {
    ScratchFolder scratch;
    EXPECT_TRUE(probe_log_directory(scratch.path() / "a" / "b"));
    EXPECT_TRUE(fs::is_empty(scratch.path() / "a" / "b"));
    testing::write_file(scratch.path() / "file", "x");
    EXPECT_EQ(probe_log_directory(scratch.path() / "file" / "logs").error(), "not_writable");
    EXPECT_EQ(probe_log_directory("/proc/ombly-missing/logs").error(), "unavailable");
}

TEST(LogSettings, SnapshotAlwaysHasEightKeys) {
    LogDirectorySettings settings;
    settings.default_dir = "/d";
    settings.effective_dir = "/d";
    settings.diagnostic_enabled = true;
    settings.diagnostic_category = "git";
    settings.diagnostic_until = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    const json::Value value = encode_snapshot(snapshot_of(settings));
    ASSERT_EQ(value.as_object().size(), 8u);
    EXPECT_FALSE(value.find("diagnostic_enabled")->as_bool());
    EXPECT_EQ(value.find("diagnostic_category")->as_string(), "git");
    EXPECT_TRUE(value.find("configured_path")->is_null());
}

}  // namespace
}  // namespace ombly::logging
