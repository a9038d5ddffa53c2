// Sending one checked file to the Trash: only a plain absolute path that still names the
// checked entry is handed over, and the entry must have left its folder.
#include "document_file/recoverable_removal.h"

#include <gtest/gtest.h>
#include <limits.h>

#include <filesystem>

#include "deep_folder.h"
#include "platform/files/beneath.h"
#include "platform/files/file_status.h"
#include "platform/files/open_file.h"
#include "platform/files/path_calls.h"
#include "private_trash_home.h"
#include "test_files.h"

namespace ombly::project {
namespace {

using namespace ombly::project::testing;

namespace fs = std::filesystem;

// A folder with the file "a.txt" ("doc") and "b.txt", held open as the removal's caller does.
class CheckedEntry : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::canonical(temp.path()).string();
        write_file(folder + "/a.txt", "doc");
        write_file(folder + "/b.txt", "other");
        fs::create_directory_symlink(folder, folder + "/same");
        if (auto opened = platform::files::open_folder(folder)) directory = std::move(opened).value();
    }

    TempFolder temp;
    std::string folder;
    platform::files::UniqueFd directory;
};

TEST_F(CheckedEntry, PathsThatDoNotPlainlyNameTheEntryAreRefusedAndTheFileStays) {
    const std::pair<std::string, std::string> cases[] = {
        {"a.txt", "Shell document path must be absolute"},
        {"/proc/self/cwd/a.txt", "Unsupported Shell document namespace"},
        {folder + "/a.txt" + std::string(1, '\0') + "x", "Unsupported Shell document path"},
        {folder + "/" + std::string(PATH_MAX, 'a'), "Unsupported Shell document path"},
        {folder + "/same/a.txt", "Shell document path changed its target"},
        {folder + "/b.txt", "Shell document path changed its target"},
        {folder + "/./a.txt", "Shell document path changed its target"},
    };
    for (const auto& [path, text] : cases) {
        auto recycled = recycle_shell_document(path, directory.get(), "a.txt");
        ASSERT_FALSE(recycled) << path;
        EXPECT_EQ(recycled.error().kind, DocumentIoErrorKind::Other);
        EXPECT_EQ(recycled.error().text, text) << path;
    }
    EXPECT_EQ(read_file(folder + "/a.txt"), "doc");
    EXPECT_EQ(read_file(folder + "/b.txt"), "other");
}

TEST_F(CheckedEntry, TheCheckedEntryGoesToTheTrash) {
    const std::string name = "trash-me-" + fs::path(folder).filename().string();
    ASSERT_TRUE(platform::files::rename_at(directory.get(), "a.txt", directory.get(), name));
    auto recycled = recycle_shell_document(folder + "/" + name, directory.get(), name);
    ASSERT_TRUE(recycled) << recycled.error().text;
    EXPECT_FALSE(fs::exists(folder + "/" + name));
    EXPECT_EQ(trashed_content(name), "doc");
    EXPECT_EQ(trashed_origin(name), folder + "/" + name);
}

// Paths this long are out of reach of path-based calls: the files are made and looked at
// through the folder's descriptor.
void write_at(int directory, const std::string& name, const std::string& bytes) {
    auto fd = platform::files::create_new_file_at(directory, name, 0644);
    ASSERT_TRUE(fd) << fd.error().text();
    ASSERT_TRUE(platform::files::write_all(fd->get(), bytes));
}

bool exists_at(int directory, const std::string& name) {
    return platform::files::file_status_at(directory, name, false).ok();
}

TEST(RecycleShellDocument, TheLongestPathIsAcceptedAndOneByteMoreIsNot) {
    TempFolder temp;
    const fs::path deep = folder_of_length(temp.path(), PATH_MAX - 150);
    auto opened = platform::files::open_folder(deep.string());
    ASSERT_TRUE(opened);
    const platform::files::UniqueFd directory = std::move(opened).value();
    const std::string longest(PATH_MAX - 1 - deep.string().size() - 1, 'x');
    const std::string too_long = longest + "y";
    write_at(directory.get(), longest, "longest");
    write_at(directory.get(), too_long, "too long");
    ASSERT_EQ((deep / longest).string().size(), std::size_t{PATH_MAX - 1});

    auto refused = recycle_shell_document((deep / too_long).string(), directory.get(), too_long);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().text, "Unsupported Shell document path");
    EXPECT_TRUE(exists_at(directory.get(), too_long));

    auto recycled = recycle_shell_document((deep / longest).string(), directory.get(), longest);
    ASSERT_TRUE(recycled) << recycled.error().text;
    EXPECT_FALSE(exists_at(directory.get(), longest));
    EXPECT_EQ(trashed_content(longest), "longest");
}

}  // namespace
}  // namespace ombly::project
