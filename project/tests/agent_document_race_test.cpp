// Agents' edits while a folder of the path is swapped for a link to outside the workspace,
// again and again: whatever the timing, nothing outside is written or removed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "document_file/agent_document_removal.h"
#include "document_file/agent_document_save.h"
#include "platform/files/beneath.h"
#include "test_files.h"

namespace ombly::project {
namespace {

using namespace ombly::project::testing;

namespace fs = std::filesystem;

// The workspace folder "sub" and a link to the outside folder trade places by atomic
// exchanges on a thread of their own until the fixture ends. Both hold "a.txt" with the same
// bytes, so only the containment stands between an edit and the outside file.
class SwappingFolder : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(workspace.path() / "sub");
        write_file(workspace.file("sub/a.txt"), "doc");
        write_file(outside.file("a.txt"), "doc");
        outside_inode = inode_of(outside.file("a.txt"));
        fs::create_directory_symlink(outside.path(), workspace.path() / "flip");
        real = platform::files::UniqueFd(::open(workspace.file("sub").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        swapper = std::thread([this] {
            const std::string sub = workspace.file("sub"), flip = workspace.file("flip");
            while (!stop.load()) {
                ::renameat2(AT_FDCWD, flip.c_str(), AT_FDCWD, sub.c_str(), RENAME_EXCHANGE);
                ::usleep(50);  // lets some edits through whole, so both outcomes are exercised
            }
        });
    }
    void TearDown() override {
        stop.store(true);
        swapper.join();
    }

    static ino_t inode_of(const std::string& path) {
        struct stat info {};
        return ::lstat(path.c_str(), &info) == 0 ? info.st_ino : 0;
    }

    // The outside folder holds exactly its one file, the same file with the same bytes: a
    // save of equal bytes would still have swapped in a new file.
    void expect_outside_untouched() {
        EXPECT_EQ(read_file(outside.file("a.txt")), "doc");
        EXPECT_EQ(inode_of(outside.file("a.txt")), outside_inode);
        EXPECT_EQ(std::distance(fs::directory_iterator(outside.path()), fs::directory_iterator()), 1);
    }

    TempFolder workspace;
    TempFolder outside;
    ino_t outside_inode = 0;
    platform::files::UniqueFd real;  // the real "sub", wherever its name is at the moment
    std::atomic<bool> stop{false};
    std::thread swapper;
};

TEST_F(SwappingFolder, SavesNeverWriteOutside) {
    int saved = 0;
    for (int i = 0; i < 300; ++i) {
        AgentSaveRequest request;
        request.workspace = workspace.path().string();
        request.path = "sub/a.txt";
        request.content = "doc";  // the same bytes, so every save has a baseline to meet
        request.expected_content = "doc";
        auto result = save_agent_document(request);
        if (result && std::holds_alternative<DocumentSaved>(*result)) ++saved;
    }
    stop.store(true);
    expect_outside_untouched();
    RecordProperty("saved", saved);
}

TEST_F(SwappingFolder, RemovalsNeverRemoveOutside) {
    int removed = 0;
    for (int i = 0; i < 200; ++i) {
        struct stat info {};
        if (::fstatat(real.get(), "a.txt", &info, AT_SYMLINK_NOFOLLOW) != 0) {
            platform::files::UniqueFd file(::openat(real.get(), "a.txt", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
            ASSERT_TRUE(file.valid());
            ASSERT_EQ(::write(file.get(), "doc", 3), 3);
        }
        if (remove_agent_document(workspace.path().string(), "sub/a.txt", document_identity("doc"))) ++removed;
    }
    stop.store(true);
    expect_outside_untouched();
    RecordProperty("removed", removed);
}

}  // namespace
}  // namespace ombly::project
