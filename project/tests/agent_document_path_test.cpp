// Where agents' edits land: inside the workspace folder, in its canonical form, or nowhere.
#include "document_file/agent_document_path.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "test_files.h"

namespace ombly::project {
namespace {

using testing::TempFolder;
using testing::write_file;

namespace fs = std::filesystem;

// A workspace reached through a link, with a source folder, a link inside the workspace to a
// folder inside it and one to a folder outside it, and a link as a document.
class AgentWorkspace : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(base.path() / "app" / "src");
        fs::create_directories(base.path() / "apple");
        fs::create_directories(base.path() / "outside");
        write_file((base.path() / "outside" / "x.txt").string(), "outside");
        write_file((base.path() / "app" / "src" / "Main.java").string(), "class Main {}");
        fs::create_directory_symlink(base.path() / "app", base.path() / "app-link");
        fs::create_directory_symlink("src", base.path() / "app" / "inner");
        fs::create_directory_symlink(base.path() / "outside", base.path() / "app" / "escape");
        fs::create_symlink(base.path() / "outside" / "x.txt", base.path() / "app" / "src" / "link.txt");
        root = fs::canonical(base.path() / "app").string();
        workspace = (base.path() / "app-link").string();
    }

    TempFolder base;
    std::string root;       // canonical
    std::string workspace;  // through the link
};

TEST_F(AgentWorkspace, PathsInsideResolveToTheCanonicalFolderAndTheGivenName) {
    const std::pair<std::string, std::string> cases[] = {
        {"src/Main.java", root + "/src/Main.java"},
        {"src//./New.java", root + "/src/New.java"},  // a missing file in an existing folder
        {"inner/Main.java", root + "/src/Main.java"},
        {"src/../src/Main.java", root + "/src/Main.java"},
        {workspace + "/src/Main.java", root + "/src/Main.java"},
        {root + "/src/Main.java/", root + "/src/Main.java"},
    };
    for (const auto& [path, expected] : cases) {
        auto resolved = resolve_agent_path(workspace, path);
        ASSERT_TRUE(resolved) << path << ": " << resolved.error().text;
        EXPECT_EQ(*resolved, expected) << path;
    }
}

TEST_F(AgentWorkspace, RefusalsNameTheirReason) {
    struct Case {
        std::string path;
        DocumentIoErrorKind kind;
        std::string text;
    };
    const std::string outside = "Agent edit is outside the workspace";
    const Case cases[] = {
        {"../outside/x.txt", DocumentIoErrorKind::PermissionDenied, outside},
        {base.file("outside/x.txt"), DocumentIoErrorKind::PermissionDenied, outside},
        {base.file("apple/x.txt"), DocumentIoErrorKind::PermissionDenied, outside},
        {"escape/x.txt", DocumentIoErrorKind::PermissionDenied, outside},
        {"", DocumentIoErrorKind::PermissionDenied, outside},
        {".", DocumentIoErrorKind::PermissionDenied, outside},
        {root, DocumentIoErrorKind::PermissionDenied, outside},
        {"src/..", DocumentIoErrorKind::Other, "Missing document name"},
        {"/", DocumentIoErrorKind::Other, "Missing document parent"},
        {"nowhere/x.txt", DocumentIoErrorKind::NotFound, "No such file or directory (os error 2)"},
        {"src/Main.java/x.txt", DocumentIoErrorKind::NotFound, "Not a directory (os error 20)"},
        {"src/link.txt", DocumentIoErrorKind::Unsupported, "Document must be a regular file, not a symbolic link"},
        {"src", DocumentIoErrorKind::Unsupported, "Document must be a regular file, not a symbolic link"},
    };
    for (const Case& c : cases) {
        auto resolved = resolve_agent_path(workspace, c.path);
        ASSERT_FALSE(resolved) << "'" << c.path << "' resolved to " << *resolved;
        EXPECT_EQ(resolved.error().kind, c.kind) << c.path;
        EXPECT_EQ(resolved.error().text, c.text) << c.path;
    }
}

// The system reads a path only up to a NUL byte; a text with one names another file than
// the one it spells, so it resolves to nothing.
TEST_F(AgentWorkspace, TextsWithANulByteAreRefused) {
    const std::string nul(1, '\0');
    const std::pair<std::string, std::string> cases[] = {
        {workspace, "src/Main.java" + nul + ".bak"},
        {workspace, "src" + nul + "/../../outside/x.txt"},
        {workspace + nul + "/../outside", "x.txt"},
        {workspace + nul, "src/Main.java"},
    };
    for (const auto& [root_text, path] : cases) {
        auto resolved = resolve_agent_path(root_text, path);
        ASSERT_FALSE(resolved) << "resolved to " << *resolved;
        EXPECT_EQ(resolved.error().kind, DocumentIoErrorKind::Other);
        EXPECT_EQ(resolved.error().text, "Invalid argument (os error 22)");
    }
}

TEST_F(AgentWorkspace, AMissingWorkspaceIsNotFound) {
    auto resolved = resolve_agent_path(base.file("gone"), "a.txt");
    ASSERT_FALSE(resolved);
    EXPECT_EQ(resolved.error().kind, DocumentIoErrorKind::NotFound);
}

TEST_F(AgentWorkspace, HardLinkedDocumentsAreRefused) {
    std::error_code linked;
    std::filesystem::create_hard_link(base.path() / "app/src/Main.java", base.file("outside/Main.java"), linked);
    ASSERT_FALSE(linked) << linked.message();
    auto resolved = resolve_agent_path(workspace, "src/Main.java");
    ASSERT_FALSE(resolved);
    EXPECT_EQ(resolved.error().text, "Hard-linked documents require an explicit copy");
}

}  // namespace
}  // namespace ombly::project
