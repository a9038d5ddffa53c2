// Local single-file reads and writes on real files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "files_test_folder.h"
#include "platform/files/local_files.h"

namespace ombly::platform::files {
namespace {

namespace fs = std::filesystem;

using LocalFiles = FilesTestFolder;

TEST_F(LocalFiles, BoundedReadsCutAtTheLimit) {
    struct Case {
        std::string contents;
        std::uint64_t max;
        std::string bytes;
        bool truncated;
    };
    const Case cases[] = {
        {"", 0, "", false}, {"a", 0, "", true}, {"abc", 3, "abc", false}, {"abcd", 3, "", true}, {"ab", 9, "ab", false},
    };
    for (const Case& c : cases) {
        auto read = read_regular_file_bounded(put("f", c.contents), c.max);
        ASSERT_TRUE(read) << read.error();
        EXPECT_EQ(read->bytes, c.bytes) << c.contents << " " << c.max;
        EXPECT_EQ(read->truncated, c.truncated) << c.contents << " " << c.max;
    }
    auto too_large = read_regular_file_bounded(put("f", "x"), UINT64_MAX);
    EXPECT_EQ(too_large.error(), "Byte limit is too large");
    auto missing = read_regular_file_bounded((dir_ / "missing").string(), UINT64_MAX);
    EXPECT_EQ(missing.error(), "No such file or directory (os error 2)");
}

TEST_F(LocalFiles, RefusesFoldersAndPipesInsteadOfWaiting) {
    EXPECT_EQ(read_regular_file(dir_.string()).error(), "Is a directory (os error 21)");
    const std::string fifo = (dir_ / "pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(read_regular_file(fifo).error(), "Only regular files can be read");
    EXPECT_FALSE(read_regular_file_bounded(fifo, 10));
    EXPECT_EQ(*read_regular_file(put("bom", "\xEF\xBB\xBFx\r\n")), "\xEF\xBB\xBFx\r\n");
}

TEST_F(LocalFiles, DirectWritesTruncateAndNeedTheFolder) {
    const std::string path = put("f", "old contents");
    ASSERT_TRUE(write_file_direct(path, ""));
    EXPECT_EQ(fs::file_size(path), 0u);
    auto refused = write_file_direct((dir_ / "no" / "f").string(), "x");
    EXPECT_EQ(refused.error(), "No such file or directory (os error 2)");
    EXPECT_FALSE(fs::exists(dir_ / "no"));
}

TEST_F(LocalFiles, PatchWritesReplaceWholeAndKeepTheMode) {
    const std::string wrapper = put("mvnw", "#!/bin/sh\nold\n");
    ASSERT_EQ(::chmod(wrapper.c_str(), 0755), 0);
    ASSERT_TRUE(write_patch_file(wrapper, "#!/bin/sh\nnew\n"));
    EXPECT_EQ(slurp(wrapper), "#!/bin/sh\nnew\n");
    struct stat info;
    ASSERT_EQ(::stat(wrapper.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0755u);

    const std::string fresh = (dir_ / "new.txt").string();
    ASSERT_TRUE(write_patch_file(fresh, ""));
    EXPECT_EQ(fs::file_size(fresh), 0u);
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_EQ(entry.path().string().find(".ombly-"), std::string::npos) << entry.path();
}

TEST_F(LocalFiles, PatchWritesRefuseBadDestinations) {
    EXPECT_EQ(write_patch_file("relative.txt", "x").error(), "Patch destination must be an absolute path");
    EXPECT_EQ(write_patch_file("/", "x").error(), "Patch destination must be a file");
    EXPECT_EQ(write_patch_file((dir_ / "..").string(), "x").error(), "Patch destination must be a file");
    EXPECT_EQ(write_patch_file((dir_ / "no" / "f").string(), "x").error(), "No such file or directory (os error 2)");

    fs::create_directory(dir_ / "folder");
    fs::create_directory(dir_ / "folder" / "inside");
    auto over_folder = write_patch_file((dir_ / "folder").string(), "x");
    ASSERT_FALSE(over_folder);
    EXPECT_NE(over_folder.error().find("(os error "), std::string::npos);
    EXPECT_TRUE(fs::is_directory(dir_ / "folder" / "inside"));
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_EQ(entry.path().string().find(".ombly-"), std::string::npos) << entry.path();
}

TEST_F(LocalFiles, RenamesReplaceFilesAndLinksAreInspectedThemselves) {
    const std::string a = put("a", "A");
    const std::string b = put("b", "B");
    ASSERT_TRUE(rename_replacing(a, b));
    EXPECT_EQ(slurp(b), "A");
    fs::create_directories(dir_ / "full" / "x");
    fs::create_directories(dir_ / "other");
    EXPECT_EQ(rename_replacing((dir_ / "other").string(), (dir_ / "full").string()).error(),
              "Directory not empty (os error 39)");

    fs::create_directory_symlink(dir_ / "full", dir_ / "link");
    fs::create_symlink("nowhere", dir_ / "dangling");
    auto link = link_info((dir_ / "link").string());
    ASSERT_TRUE(link);
    EXPECT_TRUE(link->is_symlink);
    EXPECT_FALSE(link->is_dir);
    EXPECT_EQ(link->target, (dir_ / "full").string());
    EXPECT_EQ(link_info((dir_ / "dangling").string())->target, "nowhere");
    auto folder = link_info((dir_ / "full").string());
    EXPECT_TRUE(folder->is_dir);
    EXPECT_FALSE(folder->target);
    EXPECT_EQ(link_info((dir_ / "missing").string()).error(), "No such file or directory (os error 2)");
}

}  // namespace
}  // namespace ombly::platform::files
