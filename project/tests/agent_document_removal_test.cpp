// Agents' deletions: into the Trash under a recovery name, only while the document is what
// the agent saw, and back in place after any failure.
#include "document_file/agent_document_removal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <stdexcept>

#include "child_process.h"
#include "deep_folder.h"
#include "document_file/document_write_gate.h"
#include "platform/files/beneath.h"
#include "platform/files/open_file.h"
#include "platform/system/this_process.h"
#include "private_trash_home.h"
#include "support/open_interceptor.h"
#include "test_files.h"

namespace ombly::project {
namespace {

using testing::in_child;
using testing::kSkipped;
using testing::read_file;
using testing::TempFolder;
using testing::trashed_content;
using testing::trashed_origin;
using testing::write_file;

namespace fs = std::filesystem;

// The recovery name that the next removal in this process will use for `name`.
std::string next_recovery_name(const std::string& name) {
    return ".ombly-agent-recovery-" + std::to_string(platform::system::current_process_id()) + "-" + std::to_string(next_staging_sequence() + 1) +
           "-" + name;
}

int recovery_files_in(const fs::path& folder) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(".ombly-agent-recovery-")) ++count;
    }
    return count;
}

TEST(RemoveAgentDocument, TheDocumentGoesToTheTrashUnderItsRecoveryName) {
    TempFolder workspace;
    fs::create_directory(workspace.path() / "src");
    write_file(workspace.file("src/a.txt"), "bye");
    const std::string recovery = next_recovery_name("a.txt");
    auto removed = remove_agent_document(workspace.path().string(), "src/a.txt", document_identity("bye"));
    ASSERT_TRUE(removed) << removed.error().text;
    EXPECT_FALSE(fs::exists(workspace.file("src/a.txt")));
    EXPECT_EQ(recovery_files_in(workspace.path() / "src"), 0);
    EXPECT_EQ(trashed_content(recovery), "bye");
    EXPECT_EQ(trashed_origin(recovery), fs::canonical(workspace.path()).string() + "/src/" + recovery);
}

// The recovery name is text: bytes of the file name that are not UTF-8 become U+FFFD, so the
// name can be reported exactly.
TEST(RemoveAgentDocument, TheRecoveryNameOfANameThatIsNotTextHasReplacementCharacters) {
    TempFolder workspace;
    write_file(workspace.file("a\xFF\xC3.txt"), "bytes");
    const std::string recovery = next_recovery_name("a\xEF\xBF\xBD\xEF\xBF\xBD.txt");
    auto removed = remove_agent_document(workspace.path().string(), "a\xFF\xC3.txt", document_identity("bytes"));
    ASSERT_TRUE(removed) << removed.error().text;
    EXPECT_FALSE(fs::exists(workspace.file("a\xFF\xC3.txt")));
    EXPECT_EQ(trashed_content(recovery), "bytes");
}

TEST(RemoveAgentDocument, ADocumentThatIsNotWhatTheAgentSawStays) {
    TempFolder workspace;
    write_file(workspace.file("a.txt"), "changed");
    const struct {
        std::string path;
        DocumentIdentity identity;
    } cases[] = {
        {"a.txt", document_identity("what the agent saw")},
        {"a.txt", document_identity("changed").substr(0, 63) + "F"},
        {"missing.txt", document_identity("")},
    };
    for (const auto& c : cases) {
        auto removed = remove_agent_document(workspace.path().string(), c.path, c.identity);
        ASSERT_FALSE(removed) << c.path;
        EXPECT_EQ(removed.error().kind, DocumentIoErrorKind::Other);
        EXPECT_EQ(removed.error().text, "Agent edit changed on disk");
    }
    EXPECT_EQ(read_file(workspace.file("a.txt")), "changed");
    EXPECT_EQ(recovery_files_in(workspace.path()), 0);
}

TEST(RemoveAgentDocument, DocumentsOutsideTheWorkspaceStay) {
    TempFolder workspace;
    TempFolder outside;
    write_file(outside.file("x.txt"), "keep");
    fs::create_directory_symlink(outside.path(), workspace.path() / "escape");
    for (const std::string& path : {outside.file("x.txt"), std::string("escape/x.txt")}) {
        auto removed = remove_agent_document(workspace.path().string(), path, document_identity("keep"));
        ASSERT_FALSE(removed) << path;
        EXPECT_EQ(removed.error().kind, DocumentIoErrorKind::PermissionDenied);
        EXPECT_EQ(removed.error().text, "Agent edit is outside the workspace");
    }
    EXPECT_EQ(read_file(outside.file("x.txt")), "keep");
}

TEST(RemoveAgentDocument, AnOccupiedRecoveryNameLeavesBothFilesAlone) {
    TempFolder workspace;
    write_file(workspace.file("a.txt"), "doc");
    const std::string recovery = next_recovery_name("a.txt");
    write_file(workspace.file(recovery), "squatter");
    auto removed = remove_agent_document(workspace.path().string(), "a.txt", document_identity("doc"));
    ASSERT_FALSE(removed);
    EXPECT_EQ(removed.error().os_error, EEXIST);
    EXPECT_EQ(read_file(workspace.file("a.txt")), "doc");
    EXPECT_EQ(read_file(workspace.file(recovery)), "squatter");
}

TEST(RemoveAgentDocument, ATrashFailureAfterParkingPutsTheDocumentBack) {
    TempFolder workspace;
    // The document's own path fits; its recovery path is longer than a path may be.
    const fs::path folder = testing::folder_of_length(workspace.path(), 4020);
    ASSERT_GE(folder.string().size(), 4015u);
    const std::string name(60, 'n');
    write_file((folder / name).string(), "doc");
    auto removed = remove_agent_document(workspace.path().string(), (folder / name).string(), document_identity("doc"));
    ASSERT_FALSE(removed);
    EXPECT_EQ(removed.error().text, "Unsupported Shell document path");
    EXPECT_EQ(read_file((folder / name).string()), "doc");
    EXPECT_EQ(recovery_files_in(folder), 0);
}

TEST(RemoveAgentDocument, ADocumentChangedWhileParkedIsPutBack) {
    TempFolder workspace;
    write_file(workspace.file("a.txt"), "doc");
    const std::string recovery = workspace.file(next_recovery_name("a.txt"));
    // Another program empties the parked document just before its second check reads it
    // (by name: an open of its own would wait for this very interceptor).
    platform::testing::OpenInterceptor change(workspace.path().string(), [&] {
        std::error_code ignored;  // the interceptor's thread must not throw
        if (!fs::exists(workspace.file("a.txt"), ignored)) ::truncate(recovery.c_str(), 0);
    });
    if (!change.armed()) GTEST_SKIP() << "no fanotify permission events here";
    auto removed = remove_agent_document(workspace.path().string(), "a.txt", document_identity("doc"));
    ASSERT_FALSE(removed);
    EXPECT_EQ(removed.error().kind, DocumentIoErrorKind::Other);
    EXPECT_EQ(removed.error().text, "Moved document identity changed");
    EXPECT_EQ(read_file(workspace.file("a.txt")), "");
    EXPECT_FALSE(fs::exists(recovery));
    EXPECT_EQ(trashed_content(fs::path(recovery).filename().string()), std::nullopt);
}

TEST(RemoveAgentDocument, AFailedRestoreNamesTheRecoveryPath) {
    TempFolder workspace;
    const fs::path folder = testing::folder_of_length(workspace.path(), 4020);
    const std::string name(60, 'n');
    write_file((folder / name).string(), "doc");
    const std::string recovery = next_recovery_name(name);
    // Once the document is parked, the next open (its second check) gives its old name to a
    // folder, so that the move back after the refused recycle cannot succeed.
    platform::testing::OpenInterceptor occupy(folder.string(), [&] {
        std::error_code ignored;  // the interceptor's thread must not throw
        if (!fs::exists(folder / name, ignored)) fs::create_directory(folder / name, ignored);
    });
    if (!occupy.armed()) GTEST_SKIP() << "no fanotify permission events here";
    auto removed = remove_agent_document(workspace.path().string(), (folder / name).string(), document_identity("doc"));
    ASSERT_FALSE(removed);
    EXPECT_EQ(removed.error().kind, DocumentIoErrorKind::Other);
    EXPECT_EQ(removed.error().text,
              "Unsupported Shell document path; recover the document from " + (folder / recovery).string());
    // The recovery path is too long to be opened by name: its folder is held instead.
    auto parked_folder = platform::files::open_folder(folder.string());
    ASSERT_TRUE(parked_folder);
    auto parked = platform::files::open_for_reading_at(parked_folder->get(), recovery);
    ASSERT_TRUE(parked);
    auto content = platform::files::read_regular(parked->get(), 16);
    ASSERT_TRUE(content);
    EXPECT_EQ(*content, "doc");
}

TEST(RemoveAgentDocument, AMountWithoutATrashKeepsTheDocument) {
    TempFolder folder;
    const int status = in_child([&] {
        // A private file system that is not the home folder's and offers no trash folder:
        // the trash name at its top is taken by a plain file.
        if (!platform::testing::mount_private_tmpfs(folder.path().string(), "size=1m", false)) return kSkipped;
        write_file(folder.file(".Trash-" + std::to_string(platform::system::current_user_id())), "not a folder");
        fs::create_directory(folder.path() / "ws");
        write_file(folder.file("ws/a.txt"), "doc");
        auto removed = remove_agent_document(folder.file("ws"), "a.txt", document_identity("doc"));
        if (removed) return 1;
        if (removed.error().os_error != EOPNOTSUPP) return 2;
        if (!removed.error().text.ends_with("(os error 95)")) return 3;
        if (removed.error().kind != DocumentIoErrorKind::Other) return 6;  // told to check the place
        if (read_file(folder.file("ws/a.txt")) != "doc") return 4;
        if (recovery_files_in(folder.path() / "ws") != 0) return 5;
        return 0;
    });
    if (status == kSkipped) GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(status, 0);
}

TEST(RemoveAgentDocument, ABrokenWriteGateRemovesNothing) {
    TempFolder workspace;
    write_file(workspace.file("a.txt"), "doc");
    // A broken gate stays broken for the life of the process: the check runs in a child.
    const int status = in_child([&] {
        try {
            DocumentWriteGateHold hold;
            throw std::runtime_error("a holder that unwinds");
        } catch (const std::runtime_error&) {
        }
        auto removed = remove_agent_document(workspace.path().string(), "a.txt", document_identity("doc"));
        if (removed) return 1;
        if (removed.error().kind != DocumentIoErrorKind::Other) return 2;
        if (removed.error().text != "Document write gate failed") return 3;
        return 0;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read_file(workspace.file("a.txt")), "doc");
    EXPECT_EQ(recovery_files_in(workspace.path()), 0);
}

TEST(RemoveAgentDocument, WaitsForTheWriteGate) {
    TempFolder workspace;
    write_file(workspace.file("a.txt"), "doc");
    std::future<Status<DocumentIoError>> removal;
    {
        DocumentWriteGateHold gate;
        removal = std::async(std::launch::async, [&] {
            return remove_agent_document(workspace.path().string(), "a.txt", document_identity("doc"));
        });
        EXPECT_EQ(removal.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
        EXPECT_EQ(read_file(workspace.file("a.txt")), "doc");
    }
    auto removed = removal.get();
    ASSERT_TRUE(removed) << removed.error().text;
    EXPECT_FALSE(fs::exists(workspace.file("a.txt")));
}

}  // namespace
}  // namespace ombly::project
