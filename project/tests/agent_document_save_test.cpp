// Agents' saves: the editor's baseline rules, confined to the workspace folder.
#include "document_file/agent_document_save.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "document_file/agent_document_path.h"
#include "document_file/document_write_gate.h"
#include "test_files.h"

namespace ombly::project {
namespace {

using namespace ombly::project::testing;

AgentSaveRequest agent_save(const TempFolder& workspace, std::string path, std::string content) {
    AgentSaveRequest request;
    request.workspace = workspace.path().string();
    request.path = std::move(path);
    request.content = std::move(content);
    return request;
}

TEST(SaveAgentDocument, CreatesAndReplacesDocumentsInsideTheWorkspace) {
    TempFolder workspace;
    auto created = save_agent_document(agent_save(workspace, "New.java", "class New {}"));
    ASSERT_TRUE(created) << created.error().text;
    ASSERT_TRUE(std::holds_alternative<DocumentSaved>(*created));
    EXPECT_EQ(read_file(workspace.file("New.java")), "class New {}");

    auto request = agent_save(workspace, workspace.file("New.java"), "class New { int x; }");
    request.expected_content = "class New {}";
    auto replaced = save_agent_document(request);
    ASSERT_TRUE(replaced) << replaced.error().text;
    EXPECT_EQ(std::get<DocumentSaved>(*replaced).identity, document_identity("class New { int x; }"));
    EXPECT_EQ(read_file(workspace.file("New.java")), "class New { int x; }");
    EXPECT_EQ(count_staging_files(workspace.path()), 0);
}

TEST(SaveAgentDocument, AChangeOnDiskIsAConflictAndNothingIsWritten) {
    TempFolder workspace;
    write_file(workspace.file("a.txt"), "theirs");
    auto request = agent_save(workspace, "a.txt", "mine");
    request.expected_content = "what the agent read";
    auto saved = save_agent_document(request);
    ASSERT_TRUE(saved) << saved.error().text;
    const auto* conflict = std::get_if<DocumentConflict>(&*saved);
    ASSERT_NE(conflict, nullptr);
    EXPECT_EQ(conflict->content, "theirs");
    EXPECT_EQ(conflict->identity, document_identity("theirs"));
    EXPECT_EQ(read_file(workspace.file("a.txt")), "theirs");
}

TEST(SaveAgentDocument, TheEncodingAlsoAppliesToTheExpectedContent) {
    TempFolder workspace;
    const std::string utf16_old("o\0l\0d\0", 6);
    write_file(workspace.file("a.txt"), utf16_old);
    auto request = agent_save(workspace, "a.txt", "new");
    request.encoding = "UTF-16 LE";
    request.expected_content = "old";
    auto saved = save_agent_document(request);
    ASSERT_TRUE(saved) << saved.error().text;
    ASSERT_TRUE(std::holds_alternative<DocumentSaved>(*saved));
    EXPECT_EQ(read_file(workspace.file("a.txt")), std::string("n\0e\0w\0", 6));

    request.content = "newer";
    auto conflict = save_agent_document(request);  // the file now holds "new", not "old"
    ASSERT_TRUE(conflict) << conflict.error().text;
    ASSERT_TRUE(std::holds_alternative<DocumentConflict>(*conflict));
    EXPECT_EQ(std::get<DocumentConflict>(*conflict).content, "new");
}

TEST(SaveAgentDocument, PathsOutsideAreRefusedBeforeAnythingIsWritten) {
    TempFolder workspace;
    TempFolder outside;
    std::filesystem::create_directory_symlink(outside.path(), workspace.path() / "escape");
    const std::string beside = workspace.path().filename().string() + ".escaped";
    for (const std::string& path : {"../" + beside, outside.file("x.txt"), std::string("escape/x.txt")}) {
        auto saved = save_agent_document(agent_save(workspace, path, "x"));
        ASSERT_FALSE(saved) << path;
        EXPECT_EQ(saved.error().kind, DocumentIoErrorKind::PermissionDenied) << path;
        EXPECT_EQ(saved.error().text, "Agent edit is outside the workspace") << path;
    }
    EXPECT_TRUE(std::filesystem::is_empty(outside.path()));
    EXPECT_FALSE(std::filesystem::exists(workspace.path().parent_path() / beside));
}

// The resolution takes no gate: while another save holds it, a path is resolved and a save
// outside the workspace is refused at once; only the save itself waits.
TEST(SaveAgentDocument, TheResolutionRunsWithoutTheWriteGate) {
    TempFolder workspace;
    write_file(workspace.file("a.txt"), "doc");
    std::future<DocumentResult<std::string>> resolved;
    std::future<DocumentResult<DocumentSaveResult>> refused;
    std::future<DocumentResult<DocumentSaveResult>> saved;
    {
        DocumentWriteGateHold gate;
        resolved = std::async(std::launch::async, [&] { return resolve_agent_path(workspace.path().string(), "a.txt"); });
        refused = std::async(std::launch::async, [&] { return save_agent_document(agent_save(workspace, "/x", "x")); });
        saved = std::async(std::launch::async, [&] { return save_agent_document(agent_save(workspace, "b.txt", "b")); });
        ASSERT_EQ(resolved.wait_for(std::chrono::seconds(30)), std::future_status::ready);
        ASSERT_EQ(refused.wait_for(std::chrono::seconds(30)), std::future_status::ready);
        EXPECT_EQ(saved.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    }
    auto path = resolved.get();
    ASSERT_TRUE(path) << path.error().text;
    auto outside = refused.get();
    ASSERT_FALSE(outside);
    EXPECT_EQ(outside.error().text, "Agent edit is outside the workspace");
    auto created = saved.get();
    ASSERT_TRUE(created) << created.error().text;
    EXPECT_EQ(read_file(workspace.file("b.txt")), "b");
}

}  // namespace
}  // namespace ombly::project
