// The platform's one atomic file replacement, on real files: what it leaves behind when it
// succeeds and when it fails half way.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "files_test_folder.h"
#include "platform/files/atomic_replace.h"
#include "platform/process/unique_fd.h"

namespace ombly::platform::files {
namespace {

namespace fs = std::filesystem;

class AtomicReplace : public FilesTestFolder {
protected:
    void SetUp() override {
        FilesTestFolder::SetUp();
        folder_ = UniqueFd(::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        ASSERT_TRUE(folder_.valid());
    }
    unsigned mode_of(const fs::path& path) {
        struct stat info {};
        EXPECT_EQ(::lstat(path.c_str(), &info), 0);
        return info.st_mode & 07777;
    }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(dir_)) out.push_back(entry.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    UniqueFd folder_;
};

TEST_F(AtomicReplace, ReplacedFilesKeepTheirModeAndNewFilesTakeTheGivenOne) {
    const std::string script = put("run.sh", "old");
    ASSERT_EQ(::chmod(script.c_str(), 0750), 0);
    auto replaced = replace_file(folder_.get(), "run.sh", "new bytes");
    ASSERT_TRUE(replaced);
    EXPECT_EQ(*replaced, 9u);
    EXPECT_EQ(slurp(script), "new bytes");
    EXPECT_EQ(mode_of(script), 0750u);

    const mode_t mask = ::umask(022);
    ASSERT_TRUE(replace_file_by_path((dir_ / "shared.txt").string(), "s"));
    ASSERT_TRUE(replace_file_by_path((dir_ / "private.txt").string(), "p",
                                     {.new_file_permissions = 0600, .durable = false}));
    ::umask(mask);
    EXPECT_EQ(mode_of(dir_ / "shared.txt"), 0644u);
    EXPECT_EQ(mode_of(dir_ / "private.txt"), 0600u);
    EXPECT_EQ(slurp(dir_ / "private.txt"), "p");
    EXPECT_EQ(names(), (std::vector<std::string>{"private.txt", "run.sh", "shared.txt"}));
}

TEST_F(AtomicReplace, ALinkIsReplacedAndWhatItNamesIsLeftAlone) {
    put("target.txt", "kept");
    fs::create_symlink("target.txt", dir_ / "link.txt");
    ASSERT_TRUE(replace_file_by_path((dir_ / "link.txt").string(), "replaced"));
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(dir_ / "link.txt")));
    EXPECT_EQ(slurp(dir_ / "link.txt"), "replaced");
    EXPECT_EQ(slurp(dir_ / "target.txt"), "kept");
}

TEST_F(AtomicReplace, RefusedTargetsLeaveEverythingAsItWas) {
    fs::create_directories(dir_ / "folder" / "inside");
    auto over_folder = replace_file(folder_.get(), "folder", "x");
    ASSERT_FALSE(over_folder);
    EXPECT_EQ(over_folder.error(), EISDIR);
    EXPECT_TRUE(fs::is_directory(dir_ / "folder" / "inside"));

    struct Case {
        std::string path;
        IoErrorKind kind;
    };
    for (const Case& c : {Case{(dir_ / "folder").string() + "/", IoErrorKind::IsADirectory},
                          Case{(dir_ / "no" / "file").string(), IoErrorKind::NotFound},
                          Case{(dir_ / "a").string() + std::string(1, '\0') + "b", IoErrorKind::InvalidInput}}) {
        auto replaced = replace_file_by_path(c.path, "x");
        ASSERT_FALSE(replaced) << c.path;
        EXPECT_EQ(replaced.error().kind, c.kind) << c.path;
    }
    EXPECT_EQ(names(), (std::vector<std::string>{"folder"}));
}

// A write that fails half way (here: the file-size limit) keeps the old bytes and removes the
// staging file. Run in a child, since the limit belongs to the whole process.
TEST_F(AtomicReplace, AFailedWriteKeepsTheOldBytes) {
    const std::string target = put("data.bin", "old bytes");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit limit {4, 4};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
        auto replaced = replace_file(folder_.get(), "data.bin", std::string(100000, 'n'));
        ::_exit(!replaced && replaced.error() == EFBIG ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(slurp(target), "old bytes");
    EXPECT_EQ(mode_of(target), 0640u);
    EXPECT_EQ(names(), (std::vector<std::string>{"data.bin"}));
}

}  // namespace
}  // namespace ombly::platform::files
