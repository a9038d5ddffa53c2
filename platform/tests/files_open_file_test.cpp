// What a path names, in the platform's own terms, and open files, on real files.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>

#include "platform/files/file_status.h"
#include "platform/files/open_file.h"
#include "files_test_folder.h"

namespace ombly::platform::files {
namespace {

namespace sfs = std::filesystem;
using FileStatusTest = files::FilesTestFolder;

TEST_F(FileStatusTest, KindsSizesAndLinksFollowedOrNot) {
    const std::string file = put("f.txt", "12345");
    sfs::create_directory(dir_ / "d");
    sfs::create_symlink(file, dir_ / "to-file");
    sfs::create_symlink(dir_ / "missing", dir_ / "dangling");

    struct Case {
        std::string name;
        bool follow;
        FileType type;
    };
    for (const Case& c : {Case{"f.txt", true, FileType::File}, Case{"d", true, FileType::Directory},
                          Case{"to-file", true, FileType::File}, Case{"to-file", false, FileType::Symlink},
                          Case{"dangling", false, FileType::Symlink}, Case{"d", false, FileType::Directory}}) {
        const auto status = c.follow ? file_status(path(c.name)) : link_status(path(c.name));
        ASSERT_TRUE(status) << c.name;
        EXPECT_EQ(status->type, c.type) << c.name << " follow=" << c.follow;
    }
    EXPECT_EQ(file_status(path("to-file"))->size, 5u);
    EXPECT_TRUE(file_status(path("to-file"))->is_file());
    EXPECT_EQ(file_status(path("dangling")).error().os_code, ENOENT);
    EXPECT_EQ(file_status(path("f.txt") + std::string(1, '\0')).error().kind, IoErrorKind::InvalidInput);
}

TEST_F(FileStatusTest, IdentityFollowsTheObjectAndTimeIsTheLastChange) {
    const std::string first = put("a", "x");
    put("b", "x");
    sfs::create_hard_link(first, dir_ / "a2");
    EXPECT_EQ(file_status(first)->identity(), file_status(path("a2"))->identity());
    EXPECT_FALSE(file_status(first)->identity() == file_status(path("b"))->identity());

    const auto stamp = sfs::file_time_type::clock::now() - std::chrono::hours(50);
    sfs::last_write_time(first, stamp);
    const auto expected = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::file_clock::to_sys(stamp).time_since_epoch());
    EXPECT_EQ(file_status(first)->modified_ms(), expected.count());

    // Before 1970 the milliseconds round down, as the seconds and their fraction do.
    const auto early = std::chrono::sys_time<std::chrono::milliseconds>(std::chrono::milliseconds(-750));
    sfs::last_write_time(first, std::chrono::file_clock::from_sys(early));
    EXPECT_EQ(file_status(first)->modified_ms(), -750);
}

TEST_F(FileStatusTest, PrivateFilesAppendOrTruncateAndReadsKeepOrMoveThePosition) {
    const std::string log = path("log");
    {
        auto file = OpenFile::open(log, OpenMode::AppendPrivate);
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->write_all("one\n"));
    }
    EXPECT_EQ(sfs::status(log).permissions(), sfs::perms::owner_read | sfs::perms::owner_write);
    {
        auto file = OpenFile::open(log, OpenMode::AppendPrivate);
        ASSERT_TRUE(file->write_all("two\n"));
        EXPECT_EQ(file->status()->size, 8u);
        EXPECT_TRUE(file->sync());
        EXPECT_TRUE(file->close());
        EXPECT_FALSE(file->is_open());
    }
    EXPECT_EQ(slurp(log), "one\ntwo\n");

    auto reader = OpenFile::open(log, OpenMode::Read);
    ASSERT_TRUE(reader);
    char buffer[16];
    EXPECT_EQ(*reader->read_at(4, buffer, sizeof buffer), 4u);
    EXPECT_EQ(std::string(buffer, 4), "two\n");
    EXPECT_EQ(*reader->read(buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), "one");
    EXPECT_EQ(*reader->read_at(8, buffer, sizeof buffer), 0u);

    {
        auto file = OpenFile::open(log, OpenMode::TruncatePrivate);
        ASSERT_TRUE(file->write_all("new"));
    }
    EXPECT_EQ(slurp(log), "new");
    EXPECT_EQ(OpenFile::open(path("missing"), OpenMode::Read).error().os_code, ENOENT);
    EXPECT_FALSE(OpenFile::open(put("plain", ""), OpenMode::Folder));
}

TEST_F(FileStatusTest, AFinalLinkIsRefusedOnlyWhenAsked) {
    const std::string target = put("target", "data");
    sfs::create_symlink(target, dir_ / "link");
    EXPECT_EQ(OpenFile::open(path("link"), OpenMode::ReadNoFinalLink).error().os_code, ELOOP);
    EXPECT_TRUE(OpenFile::open(path("link"), OpenMode::Read));
    EXPECT_TRUE(OpenFile::open(target, OpenMode::ReadNoFinalLink));
}

TEST_F(FileStatusTest, AHeldFolderKeepsItsIdentityAndTellsHoldersApart) {
    sfs::create_directory(dir_ / "project");
    auto one = OpenFile::open(path("project"), OpenMode::Folder);
    auto two = OpenFile::open(path("project"), OpenMode::Folder);
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->status()->identity(), file_status(path("project"))->identity());
    EXPECT_TRUE(one->status()->is_directory());
    EXPECT_NE(one->handle(), two->handle());
    EXPECT_TRUE(one->sync());
}

}  // namespace
}  // namespace ombly::platform::files
