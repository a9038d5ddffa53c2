// The one-time import of the stable profile into the development build's folders.
#include <gtest/gtest.h>

#include <fstream>

#include "shell/profile_import.h"

namespace ombly::desktop {
namespace {

namespace fs = std::filesystem;

class ProfileImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ombly-import-test-XXXXXX";
        root = mkdtemp(pattern);
        folders = profile_folders(root / "share/app.ombly.windows.dev", root / "config/app.ombly.windows.dev");
    }
    void TearDown() override { fs::remove_all(root); }
    void write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    std::string read(const fs::path& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    Result<ImportOutcome, std::string> run(bool stable_running = false) {
        return import_stable_profile("app.ombly.windows.dev", folders, stable_running);
    }
    fs::path marker() const { return folders.dev_local / ".stable-profile-import-v1"; }
    fs::path root;
    ProfileFolders folders;
};

TEST_F(ProfileImportTest, OtherIdentifiersTouchNothing) {
    write(folders.stable_roaming / "settings.json", "{}");
    for (const char* id : {"app.ombly.windows", "app.ombly.windows.dev2"}) {
        auto outcome = import_stable_profile(id, folders, false);
        ASSERT_TRUE(outcome);
        EXPECT_EQ(*outcome, ImportOutcome::NotImported);
    }
    EXPECT_FALSE(fs::exists(folders.dev_local));
}

TEST_F(ProfileImportTest, CopiesSettingsMavenAndStorageOnce) {
    write(folders.stable_roaming / "settings.json", R"({"a":1})");
    write(folders.stable_roaming / "maven/one.json", "[1]");
    write(folders.stable_roaming / "maven/notes.txt", "x");
    write(folders.stable_roaming / "maven/CAPS.JSON", "{}");
    write(folders.stable_local / "webview/localstorage/LOCK", "");
    write(folders.stable_local / "webview/localstorage/sub/LOG", "");
    write(folders.stable_local / "webview/localstorage/LOGGER", "kept");
    write(folders.stable_local / "webview/localstorage/data.sqlite3", "storage");
    auto outcome = run();
    ASSERT_TRUE(outcome) << outcome.error();
    EXPECT_EQ(*outcome, ImportOutcome::Imported);
    EXPECT_EQ(read(marker()), "imported");
    EXPECT_EQ(read(folders.dev_roaming / "settings.json"), R"({"a":1})");
    EXPECT_EQ(read(folders.dev_roaming / "maven/one.json"), "[1]");
    EXPECT_FALSE(fs::exists(folders.dev_roaming / "maven/notes.txt"));
    EXPECT_FALSE(fs::exists(folders.dev_roaming / "maven/CAPS.JSON"));
    EXPECT_EQ(read(folders.dev_local / "webview/localstorage/data.sqlite3"), "storage");
    EXPECT_EQ(read(folders.dev_local / "webview/localstorage/LOGGER"), "kept");
    EXPECT_FALSE(fs::exists(folders.dev_local / "webview/localstorage/LOCK"));
    EXPECT_FALSE(fs::exists(folders.dev_local / "webview/localstorage/sub/LOG"));
    EXPECT_FALSE(fs::exists(folders.dev_local / ".stable-profile-import-v1-staging"));
    // Later starts change nothing.
    write(folders.stable_roaming / "settings.json", R"({"a":2})");
    ASSERT_TRUE(run());
    EXPECT_EQ(read(folders.dev_roaming / "settings.json"), R"({"a":1})");
}

TEST_F(ProfileImportTest, EmptyStableProfileIsFreshAndAUsedDevelopmentProfileIsExisting) {
    auto fresh = run();
    ASSERT_TRUE(fresh);
    EXPECT_EQ(*fresh, ImportOutcome::NotImported);
    EXPECT_EQ(read(marker()), "fresh");

    fs::remove_all(folders.dev_local);
    write(folders.dev_local / ".stable-profile-import-v1.import-tmp", "");
    write(folders.dev_roaming / "settings.json", "{}");
    write(folders.stable_roaming / "settings.json", R"({"stable":true})");
    ASSERT_TRUE(run());
    EXPECT_EQ(read(marker()), "existing");
    EXPECT_EQ(read(folders.dev_roaming / "settings.json"), "{}");
}

TEST_F(ProfileImportTest, LeftOversOfAnInterruptedMarkerWriteDoNotCountAsUse) {
    // Staging files of the marker's replacement, from this and from earlier versions.
    write(folders.dev_local / ".stable-profile-import-v1.import-tmp", "");
    write(folders.dev_local / "..stable-profile-import-v1.ombly-4242-0-77.tmp", "pend");
    write(folders.stable_roaming / "settings.json", R"({"stable":true})");
    auto outcome = run();
    ASSERT_TRUE(outcome) << outcome.error();
    EXPECT_EQ(*outcome, ImportOutcome::Imported);
    EXPECT_EQ(read(folders.dev_roaming / "settings.json"), R"({"stable":true})");

    // Any other entry is a profile in use.
    fs::remove_all(folders.dev_local);
    fs::remove_all(folders.dev_roaming);
    write(folders.dev_local / "..stable-profile-import-v1.other.tmp", "");
    ASSERT_TRUE(run());
    EXPECT_EQ(read(marker()), "existing");
}

TEST_F(ProfileImportTest, RefusesBadInputAndKeepsTheStableProfile) {
    write(folders.stable_roaming / "settings.json", "[1]");
    auto invalid = run();
    ASSERT_FALSE(invalid);
    EXPECT_EQ(invalid.error(), "Invalid Stable settings");
    EXPECT_EQ(read(marker()), "pending");
    EXPECT_EQ(read(folders.stable_roaming / "settings.json"), "[1]");

    write(folders.stable_roaming / "settings.json", "{}");
    fs::create_directories(root / "elsewhere");
    fs::create_directories(folders.stable_local / "webview");
    fs::create_symlink(root / "elsewhere", folders.stable_local / "webview/localstorage");
    auto linked = run();
    ASSERT_FALSE(linked);
    EXPECT_EQ(linked.error(), "Profile migration does not follow reparse points");

    fs::remove(folders.stable_local / "webview/localstorage");
    auto running = run(true);
    ASSERT_FALSE(running);
    EXPECT_EQ(read(marker()), "pending");
    auto resumed = run();
    ASSERT_TRUE(resumed) << resumed.error();
    EXPECT_EQ(read(marker()), "imported");

    for (const char* bad : {"imported\n", "Imported", ""}) {
        write(marker(), bad);
        auto refused = run();
        ASSERT_FALSE(refused) << bad;
        EXPECT_EQ(refused.error(), "Invalid profile migration marker");
    }
}

TEST_F(ProfileImportTest, AnInterruptedCommitIsRedoneFromTheStaging) {
    write(marker(), "pending");
    const fs::path staging = folders.dev_local / ".stable-profile-import-v1-staging";
    write(staging / "data/settings.json", R"({"staged":1})");
    write(staging / "ready", "imported");
    auto outcome = run();
    ASSERT_TRUE(outcome) << outcome.error();
    EXPECT_EQ(*outcome, ImportOutcome::Imported);
    EXPECT_EQ(read(folders.dev_roaming / "settings.json"), R"({"staged":1})");
    write(marker(), "pending");
    write(staging / "ready", "done");
    auto invalid = run();
    ASSERT_FALSE(invalid);
    EXPECT_EQ(invalid.error(), "Invalid staged profile migration outcome");
}

}  // namespace
}  // namespace ombly::desktop
