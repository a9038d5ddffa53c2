// The file clipboard and its paste on real folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/clipboard_paste.h"
#include "json/reader.h"
#include "json/writer.h"
#include "platform/system/this_process.h"

namespace ombly::desktop {
namespace {

namespace fs = std::filesystem;

class ClipboardPaste : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("ombly-paste-" + std::to_string(platform::system::current_process_id()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_ / "out");
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string put(const fs::path& relative, const std::string& contents = "x") {
        fs::create_directories((dir_ / relative).parent_path());
        std::ofstream(dir_ / relative) << contents;
        return (dir_ / relative).string();
    }
    void hold(ClipboardOperation operation, std::vector<ClipboardEntry> entries) {
        snapshot_ = std::make_shared<ClipboardState>(ClipboardState{std::move(entries), operation, 7u});
        clipboard_.set(snapshot_);
    }
    Result<std::vector<PastedEntry>, std::string> paste(const fs::path& target) {
        return paste_file_clipboard(clipboard_, target.string(), [this] { ++cleared_; });
    }
    fs::path dir_;
    FileClipboard clipboard_;
    ClipboardSnapshot snapshot_;
    int cleared_ = 0;
};

TEST_F(ClipboardPaste, FreeNamesFollowTheCopyPattern) {
    struct Case {
        const char* name;
        std::vector<const char*> expected;
    };
    const Case cases[] = {
        {"report.txt", {"report.txt", "report copy.txt", "report copy 2.txt", "report copy 3.txt"}},
        {".gitignore", {".gitignore", ".gitignore copy", ".gitignore copy 2"}},
        {"archive.tar.gz", {"archive.tar.gz", "archive.tar copy.gz", "archive.tar copy 2.gz"}},
        {"ends.", {"ends.", "ends copy.", "ends copy 2."}},
    };
    for (const Case& c : cases) {
        const fs::path folder = dir_ / "names" / c.name;
        fs::create_directories(folder);
        for (const char* expected : c.expected) {
            const std::string chosen = free_destination(folder.string(), c.name);
            EXPECT_EQ(chosen, (folder / expected).string());
            std::ofstream(chosen) << "";
        }
    }
}

TEST_F(ClipboardPaste, CopyKeepsTheClipboardAndCopiesTrees) {
    const std::string file = put("src/report.txt", "R");
    put("tree/a/b/c.txt", "C");
    fs::create_directories(dir_ / "tree" / "empty");
    hold(ClipboardOperation::Copy, {{file, true}, {(dir_ / "tree/").string(), true}});
    auto pasted = paste(dir_ / "src");
    ASSERT_TRUE(pasted) << pasted.error();
    EXPECT_EQ(json::write(pasted_entries_json(*pasted)).value(),
              json::write(json::Value(json::Array{
                              json::parse(R"({"source_path":")" + file + R"(","destination_path":")" +
                                          (dir_ / "src/report copy.txt").string() + R"(","is_dir":true})").value(),
                              json::parse(R"({"source_path":")" + (dir_ / "tree/").string() + R"(","destination_path":")" +
                                          (dir_ / "src/tree").string() + R"(","is_dir":true})").value()}))
                  .value());
    EXPECT_TRUE(fs::is_directory(dir_ / "src/tree/empty"));
    EXPECT_TRUE(fs::exists(dir_ / "src/tree/a/b/c.txt"));
    EXPECT_EQ(clipboard_.get(), snapshot_);
    EXPECT_TRUE(paste(dir_ / "src"));
    EXPECT_TRUE(fs::exists(dir_ / "src/report copy 2.txt"));
    EXPECT_EQ(cleared_, 0);
}

TEST_F(ClipboardPaste, CutMovesAndEmptiesOnlyTheSnapshotItStarted) {
    const std::string a = put("a.txt");
    hold(ClipboardOperation::Cut, {{a, false}});
    ASSERT_TRUE(paste(dir_ / "out"));
    EXPECT_TRUE(fs::exists(dir_ / "out/a.txt"));
    EXPECT_FALSE(fs::exists(a));
    EXPECT_EQ(clipboard_.get(), nullptr);
    EXPECT_EQ(cleared_, 1);

    // A missing source stops the paste; the clipboard keeps its content.
    const std::string b = put("b.txt");
    hold(ClipboardOperation::Cut, {{b, false}, {(dir_ / "gone.txt").string(), false}, {put("c.txt"), false}});
    auto failed = paste(dir_ / "out");
    EXPECT_EQ(failed.error(), "No such file or directory (os error 2)");
    EXPECT_TRUE(fs::exists(dir_ / "out/b.txt"));
    EXPECT_TRUE(fs::exists(dir_ / "c.txt"));
    EXPECT_EQ(clipboard_.get(), snapshot_);
}

TEST_F(ClipboardPaste, RefusesBadTargetsAndSources) {
    hold(ClipboardOperation::Copy, {{put("f.txt"), false}});
    EXPECT_EQ(paste(dir_ / "f.txt").error(), "Clipboard target must be an existing directory");
    clipboard_.clear();
    EXPECT_EQ(paste(dir_ / "missing").error(), "Clipboard target must be an existing directory");
    EXPECT_EQ(paste(dir_ / "out").error(), "File clipboard is empty");
    hold(ClipboardOperation::Copy, {{"/", true}});
    EXPECT_EQ(paste(dir_ / "out").error(), "Clipboard source requires a file name");
}

TEST_F(ClipboardPaste, NeverWalksIntoItsOwnCopyOrALinkLoop) {
    put("project/src/Main.java");
    hold(ClipboardOperation::Copy, {{(dir_ / "project").string(), true}});
    auto into_itself = paste(dir_ / "project" / "src");
    ASSERT_FALSE(into_itself);
    EXPECT_EQ(into_itself.error(), "Cannot copy the folder " + (dir_ / "project").string() + " into itself");
    EXPECT_FALSE(fs::exists(dir_ / "project/src/project"));

    fs::create_directory_symlink(dir_ / "project", dir_ / "project" / "loop");
    auto looped = paste(dir_ / "out");
    ASSERT_FALSE(looped);
    EXPECT_NE(looped.error().find("a folder link leads back into the folder being copied"), std::string::npos)
        << looped.error();
}

TEST(FileClipboard, DecodesEntriesInBothShapes) {
    auto entries = decode_clipboard_entries(json::parse(R"([{"path":"/a","is_dir":true,"x":1},["/b",false]])").value());
    ASSERT_TRUE(entries);
    EXPECT_EQ(json::write(clipboard_state_json({*entries, ClipboardOperation::Cut, std::nullopt})).value(),
              R"({"entries":[{"path":"/a","is_dir":true},{"path":"/b","is_dir":false}],"operation":"cut","source_sequence":null})");
    EXPECT_EQ(decode_clipboard_entries(json::parse(R"([["/b"]])").value()).error(),
              "invalid length 1, expected struct ClipboardEntry with 2 elements");
    EXPECT_EQ(decode_clipboard_entries(json::parse(R"([3])").value()).error(),
              "invalid type: 3, expected struct ClipboardEntry");
    EXPECT_EQ(decode_clipboard_operation(json::Value("move")).error(), "unknown variant `move`, expected `copy` or `cut`");
    EXPECT_EQ(check_clipboard_sources({{"/", true}, {"/no/such/ombly", false}}).error(),
              "Clipboard source does not exist: /no/such/ombly");
}

}  // namespace
}  // namespace ombly::desktop
