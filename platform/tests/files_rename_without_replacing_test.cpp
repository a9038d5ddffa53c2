// Renames that never replace a target, and the staged creation built on them, on real files.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/files/open_file.h"
#include "platform/files/staged_creation.h"
#include "files_test_folder.h"

namespace ombly::platform {
namespace {

namespace sfs = std::filesystem;
using NoReplace = files::FilesTestFolder;

TEST_F(NoReplace, FilesAndFoldersMoveOntoFreeNamesOnly) {
    const std::string source = put("source", "new");
    const std::string taken = put("taken", "old");
    auto refused = files::rename_without_replacing(source, taken);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, IoErrorKind::AlreadyExists);
    EXPECT_EQ(slurp(taken), "old");
    EXPECT_EQ(slurp(source), "new");

    ASSERT_TRUE(files::rename_without_replacing(source, path("free")));
    EXPECT_EQ(slurp(path("free")), "new");
    EXPECT_FALSE(sfs::exists(source));

    sfs::create_directories(dir_ / "folder" / "inner");
    ASSERT_TRUE(files::rename_without_replacing(path("folder"), path("moved")));
    EXPECT_TRUE(sfs::is_directory(dir_ / "moved" / "inner"));

    // A folder cannot move into itself; the refusal is the rename's own.
    auto into_itself = files::rename_without_replacing(path("moved"), path("moved") + "/inner/again");
    ASSERT_FALSE(into_itself);
    EXPECT_EQ(into_itself.error().os_code, EINVAL);
    EXPECT_TRUE(sfs::is_directory(dir_ / "moved" / "inner"));
}

TEST_F(NoReplace, StagedCreationLandsWholeAndLeavesNoStaging) {
    ASSERT_TRUE(files::create_through_staging(path("record.tmp"), path("record"), "bytes"));
    EXPECT_EQ(slurp(path("record")), "bytes");
    EXPECT_FALSE(sfs::exists(path("record.tmp")));

    auto taken = files::create_through_staging(path("record.tmp"), path("record"), "other");
    EXPECT_EQ(taken ? std::string("(created)") : taken.error(), "File exists (os error 17)");
    EXPECT_EQ(slurp(path("record")), "bytes");
    EXPECT_FALSE(sfs::exists(path("record.tmp")));
}

TEST_F(NoReplace, ALeftOverStagingFileFailsTheCreationAndIsKept) {
    put("second.tmp", "left over");
    auto outcome = files::create_through_staging(path("second.tmp"), path("second"), "bytes");
    EXPECT_EQ(outcome ? std::string("(created)") : outcome.error(), "File exists (os error 17)");
    EXPECT_EQ(slurp(path("second.tmp")), "left over");
    EXPECT_FALSE(sfs::exists(path("second")));
}

}  // namespace
}  // namespace ombly::platform
