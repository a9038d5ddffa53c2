// File facts and the opening helpers, on real files, folders, links and FIFOs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "files_test_folder.h"
#include "platform/files/file_status.h"
#include "platform/files/open_file.h"

namespace ombly::platform::files {
namespace {

namespace fs = std::filesystem;

using FileFacts = FilesTestFolder;

TEST_F(FileFacts, StatusDescribesTheFileOrTheLinkItself) {
    const std::string file = put("file.txt", "12345");
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    fs::create_symlink("file.txt", dir_ / "link");
    fs::create_directory(dir_ / "folder");
    ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);

    auto own = file_status(file);
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->is_file());
    EXPECT_EQ(own->size, 5u);
    EXPECT_EQ(own->permissions, 0640u);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(own->modified_ns, static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec);

    auto through_link = file_status((dir_ / "link").string());
    auto of_link = link_status((dir_ / "link").string());
    ASSERT_TRUE(through_link && of_link);
    EXPECT_TRUE(through_link->same_file(*own));
    EXPECT_TRUE(of_link->is_symlink());
    EXPECT_FALSE(of_link->same_file(*own));

    const int folder = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    EXPECT_TRUE(file_status_at(folder, "link", true)->is_file());
    EXPECT_TRUE(file_status_at(folder, "link", false)->is_symlink());
    EXPECT_TRUE(file_status_at(folder, "folder", false)->is_directory());
    EXPECT_EQ(file_status_at(folder, "fifo", false)->type, FileType::Other);
    EXPECT_TRUE(descriptor_status(folder)->is_directory());
    ::close(folder);

    auto missing = file_status((dir_ / "none").string());
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, IoErrorKind::NotFound);
}

TEST_F(FileFacts, ExecutableFilesAreRunnableRegularFiles) {
    const std::string script = put("run.sh", "#!/bin/sh\n");
    const std::string plain = put("plain.txt", "x");
    ASSERT_EQ(::chmod(script.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(plain.c_str(), 0644), 0);
    EXPECT_TRUE(is_executable_file(script));
    EXPECT_FALSE(is_executable_file(plain));
    EXPECT_TRUE(can_execute(dir_.string()));
    EXPECT_FALSE(is_executable_file(dir_.string()));
    EXPECT_FALSE(is_executable_file((dir_ / "none").string()));
}

// A FIFO without a writer opens at once instead of waiting for one.
TEST_F(FileFacts, ReadingOpensNeverWaitOnAFifo) {
    ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    auto opened = open_for_reading((dir_ / "fifo").string());
    ASSERT_TRUE(opened);
    EXPECT_EQ(descriptor_status(opened->get())->type, FileType::Other);

    auto anchor = open_folder(dir_.string());
    ASSERT_TRUE(anchor);
    auto readable = reopen_folder(anchor->get());
    ASSERT_TRUE(readable);
    EXPECT_TRUE(flush(readable->get()));
    EXPECT_TRUE(descriptor_status(readable->get())->same_file(*file_status(dir_.string())));
    EXPECT_EQ(open_folder(put("file", "x")).error().kind, IoErrorKind::NotADirectory);
}

}  // namespace
}  // namespace ombly::platform::files
