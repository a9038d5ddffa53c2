// The moments after the swap of a save, held still with an open interceptor: whatever another
// program put in the document's place is never removed with the staging file.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "document_file/save_document.h"
#include "platform/files/file_status.h"
#include "support/open_interceptor.h"
#include "test_files.h"

namespace ombly::project {
namespace {

namespace fs = std::filesystem;
using testing::count_staging_files;
using testing::read_file;
using testing::TempFolder;
using testing::write_file;

// The staging entry that holds the file with this inode, once the swap has put it there.
std::optional<fs::path> staging_entry_with_inode(const fs::path& folder, std::uint64_t inode) {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) {
        if (!entry.path().filename().string().starts_with(".ombly-document-")) continue;
        const auto info = platform::files::link_status(entry.path().string());
        if (info && info->inode == inode) return entry.path();
    }
    return std::nullopt;
}

TEST(SaveSwapRace, AFileTakenOutThatCannotGoBackIsPutInTheFreedPlace) {
    TempFolder folder;
    const std::string path = folder.file("a.txt");
    write_file(path, "old");
    const auto original = platform::files::link_status(path);
    ASSERT_TRUE(original);
    // Right after the swap, as the save reads the file it took out: another program rewrites
    // that file and deletes the document's name (which holds the new bytes by then). Only
    // calls that open nothing: an open of the interceptor's own would wait for itself.
    bool acted = false;
    platform::testing::OpenInterceptor other_program(folder.path().string(), [&] {
        if (acted) return;
        if (auto taken_out = staging_entry_with_inode(folder.path(), original->inode)) {
            acted = true;
            std::error_code ignored;
            fs::resize_file(*taken_out, 0, ignored);
            fs::remove(path, ignored);
        }
    });
    if (!other_program.armed()) GTEST_SKIP() << "no fanotify permission events here";
    DocumentSaveRequest request;
    request.path = path;
    request.content = "new";
    request.expected_content = "old";
    auto saved = save_document(request);
    ASSERT_TRUE(acted);
    ASSERT_TRUE(saved) << saved.error().text;
    ASSERT_TRUE(std::holds_alternative<DocumentConflict>(*saved));
    EXPECT_EQ(std::get<DocumentConflict>(*saved).content, "");
    EXPECT_EQ(read_file(path), "");  // the other program's file, kept
    EXPECT_EQ(count_staging_files(folder.path()), 0);
}

}  // namespace
}  // namespace ombly::project
