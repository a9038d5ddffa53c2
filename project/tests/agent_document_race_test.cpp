// Agents' edits while a folder of the path is swapped for a link to outside the workspace,
// again and again: whatever the timing, nothing outside is written or removed.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <thread>

#include "document_file/agent_document_removal.h"
#include "document_file/agent_document_save.h"
#include "platform/files/beneath.h"
#include "platform/files/file_status.h"
#include "platform/files/open_file.h"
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
        if (auto opened = platform::files::open_folder(workspace.file("sub"))) real = std::move(opened).value();
        swapper = std::thread([this] {
            const std::string sub = workspace.file("sub"), flip = workspace.file("flip");
            while (!stop.load()) {
                (void)platform::files::exchange_at(platform::files::working_folder(), flip, sub);
                // Lets some edits through whole, so both outcomes are exercised.
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
        });
    }
    void TearDown() override {
        stop.store(true);
        swapper.join();
    }

    static std::uint64_t inode_of(const std::string& path) {
        const auto info = platform::files::link_status(path);
        return info ? info->inode : 0;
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
    std::uint64_t outside_inode = 0;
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
        if (!platform::files::file_status_at(real.get(), "a.txt", false)) {
            auto file = platform::files::create_new_file_at(real.get(), "a.txt", 0644);
            ASSERT_TRUE(file);
            ASSERT_TRUE(platform::files::write_all(file->get(), "doc"));
        }
        if (remove_agent_document(workspace.path().string(), "sub/a.txt", document_identity("doc"))) ++removed;
    }
    stop.store(true);
    expect_outside_untouched();
    RecordProperty("removed", removed);
}

}  // namespace
}  // namespace ombly::project
