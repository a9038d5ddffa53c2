#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>

#include "logging/expired_log_sweep.h"
#include "logging/file_io.h"
#include "logging/log_files.h"
#include "logging_test_support.h"

namespace ombly::logging {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;

std::string stamp_days_ago(int days, int extra_seconds = 0) {
    return local_file_stamp(std::chrono::system_clock::now() - std::chrono::hours(24 * days) -
                            std::chrono::seconds(extra_seconds));
}

TEST(LogFiles, NamesAreRecognisedExactly) {
    const std::pair<const char*, bool> cases[] = {
        {"ombly.2026-03-14T09-26-53.589+0100.abcdef12.001.log", true},
        {"ombly.2026-03-14T09-26-53.589+0100.ABCDEF12.042.log", true},
        {"ombly.panic.2026-03-14T09-26-53.589-0500.abcdef12.log", true},
        {"OMBLY.2026-03-14T09-26-53.589+0100.abcdef12.001.log", false},
        {"ombly.2026-03-14T09-26-53.589+0100.abcdef12.001.LOG", false},
        {"ombly.2026-03-14T09-26-53.589+0100.abcdef12.01.log", false},
        {"ombly.2026-03-14T09-26-53.589+0100.abcdef12.000001.log", false},
        {"ombly.2026-13-14T09-26-53.589+0100.abcdef12.001.log", false},
    };
    for (const auto& [name, accepted] : cases) EXPECT_EQ(parse_managed_log_file_name(name).has_value(), accepted) << name;
    const auto panic = parse_managed_log_file_name("ombly.panic.2026-03-14T09-26-53.589-0500.abcdef12.log");
    ASSERT_TRUE(panic);
    EXPECT_TRUE(panic->is_panic);
    EXPECT_EQ(panic->started_date, "2026-03-14");
    EXPECT_EQ(std::chrono::system_clock::to_time_t(panic->started_at) % 86400, (9 + 5) * 3600 + 26 * 60 + 53);
}

TEST(LogFiles, OpeningKeepsFourOfTodaysFilesAndTakesTheNextSequence) {
    ScratchFolder scratch;
    const fs::path app = scratch.path() / "application";
    const std::string stamp = stamp_days_ago(0, 60);
    for (int n = 1; n <= 5; ++n)
        testing::write_file(app / ("ombly." + local_file_stamp(std::chrono::system_clock::now() - std::chrono::seconds(60 - n)) +
                                   ".abcd." + "00" + std::to_string(n) + ".log"),
                            "x\n");
    auto opened = open_managed_log_file(scratch.path(), "abcd", true);
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_EQ(opened->sequence_number, 6);
    EXPECT_TRUE(opened->file_path.filename().string().ends_with(".abcd.006.log"));
    EXPECT_EQ(list_managed_log_files(scratch.path()).size(), 5u);  // 002..005 and the new one
    EXPECT_EQ(fs::status(opened->file_path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(open_managed_log_file(scratch.path() / "fresh", "abcd", true));
    for (const fs::path& folder : {scratch.path() / "fresh", scratch.path() / "fresh" / "application"})
        EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all) << folder;
}

TEST(LogFiles, ModulesGetFilesOfTheirOwnAndSizeRotates) {
    ScratchFolder scratch;
    auto opened = open_managed_log_file(scratch.path(), "abcd", true);
    ASSERT_TRUE(opened);
    ManagedLogFile main = std::move(*opened);
    ASSERT_TRUE(write_module_log(main, "git line\n", "git", true));
    ASSERT_TRUE(write_module_log(main, "app line\n", "application", true));
    EXPECT_EQ(testing::read_file(main.module_files.at("git")->file_path), "git line\n");
    EXPECT_EQ(testing::read_file(main.file_path), "app line\n");
    const fs::path first = main.file_path;
    main.bytes_written = kMaxLogFileBytes - 2;
    ASSERT_TRUE(write_managed_log(main, "abc\n", true));
    EXPECT_NE(main.file_path, first);
    EXPECT_EQ(main.sequence_number, 2);
    EXPECT_EQ(testing::read_file(main.file_path), "abc\n");
}

TEST(LogFiles, ClosedFileRefusesWritesUntilItRotates) {
    ScratchFolder scratch;
    auto opened = open_managed_log_file(scratch.path(), "abcd", true);
    ASSERT_TRUE(opened);
    ASSERT_TRUE(close_managed_log_file(*opened));
    auto written = write_managed_log(*opened, "x\n", false);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error(), "Log file is closed");
}

TEST(LogFiles, RetentionDeletesOldFilesButNeverCurrentOnes) {
    ScratchFolder scratch;
    const fs::path old_file = scratch.path() / "run" / ("ombly." + stamp_days_ago(31) + ".beef.001.log");
    const fs::path young_file = scratch.path() / "run" / ("ombly." + stamp_days_ago(29) + ".beef.001.log");
    const fs::path foreign = scratch.path() / "run" / "notes.txt";
    testing::write_file(old_file, "old\n");
    testing::write_file(young_file, "young\n");
    testing::write_file(foreign, "keep\n");
    auto opened = open_managed_log_file(scratch.path(), "abcd", true);
    ASSERT_TRUE(opened);
    ASSERT_TRUE(enforce_log_retention(*opened));
    EXPECT_FALSE(fs::exists(old_file));
    EXPECT_TRUE(fs::exists(young_file));
    EXPECT_TRUE(fs::exists(foreign));
    EXPECT_TRUE(fs::exists(opened->file_path));

    auto deleted = delete_managed_log_files(scratch.path());
    ASSERT_TRUE(deleted);
    EXPECT_EQ(deleted->deleted_files, 2u);
    EXPECT_TRUE(fs::exists(foreign));
}

TEST(LogFileSteps, AReplacementIsWholePrivateAndLeavesNothingBeside) {
    ScratchFolder scratch;
    const fs::path target = scratch.path() / "settings.json";
    std::ofstream(target) << "old contents that are longer";
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::others_read);
    ASSERT_EQ(replace_contents_durably(target, "new"), 0);
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path()), fs::directory_iterator()), 1);

    ASSERT_EQ(replace_contents_durably(scratch.path() / "fresh.json", "x"), 0);
    EXPECT_EQ(fs::status(scratch.path() / "fresh.json").permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(replace_contents_durably(scratch.path() / "missing" / "a.json", "x"), ENOENT);
}

TEST(ExpiredLogSweep, DeletesOnlyExpiredManagedFiles) {
    ScratchFolder scratch;
    const fs::path expired = scratch.path() / ("ombly." + stamp_days_ago(30) + ".beef.001.log");
    const fs::path kept = scratch.path() / ("ombly." + stamp_days_ago(29) + ".beef.001.log");
    const fs::path odd = scratch.path() / "ombly.not-a-log-name.log";
    const fs::path other = scratch.path() / "ombly.txt";
    for (const fs::path& path : {expired, kept, odd, other}) testing::write_file(path, "x\n");
    fs::create_directories(scratch.path() / ("ombly." + stamp_days_ago(40) + ".beef.001.log"));
    const ExpiredLogSweepOutcome outcome = sweep_expired_logs_now(scratch.path());
    ASSERT_TRUE(outcome);
    EXPECT_EQ(*outcome, std::vector<std::string>{"skipped_unparseable file=ombly.not-a-log-name.log"});
    EXPECT_FALSE(fs::exists(expired));
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_TRUE(fs::exists(other));

    EXPECT_TRUE(sweep_expired_logs_now(scratch.path() / "missing"));
    const auto failed = sweep_expired_logs_now(other);
    ASSERT_FALSE(failed);
    EXPECT_TRUE(failed.error().starts_with("Unable to inspect the log directory: "));
}

}  // namespace
}  // namespace ombly::logging
