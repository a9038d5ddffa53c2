// Agents' edits under an unprivileged user: what the user may not do fails with
// PermissionDenied and leaves every file as it was.
#include <gtest/gtest.h>

#include <filesystem>

#include "child_process.h"
#include "document_file/agent_document_path.h"
#include "document_file/agent_document_removal.h"
#include "document_file/agent_document_save.h"
#include "platform/system/this_process.h"
#include "test_files.h"

namespace ombly::project {
namespace {

using namespace ombly::project::testing;

namespace fs = std::filesystem;

// The workspace, open to everyone, holds a folder the user may not enter, a folder the user
// may not write (with a writable file), and a file the user may not write.
class UnprivilegedAgent : public ::testing::Test {
protected:
    void SetUp() override {
        fs::permissions(workspace.path(), fs::perms(0777));
        for (const char* folder : {"closed", "fixed"}) fs::create_directory(workspace.path() / folder);
        write_file(workspace.file("closed/a.txt"), "doc");
        write_file(workspace.file("fixed/a.txt"), "doc");
        write_file(workspace.file("read-only.txt"), "doc");
        fs::permissions(workspace.file("fixed/a.txt"), fs::perms(0666));
        fs::permissions(workspace.file("read-only.txt"), fs::perms(0644));
        fs::permissions(workspace.file("closed"), fs::perms(0700));
        fs::permissions(workspace.file("fixed"), fs::perms(0755));
        if (!platform::system::is_privileged()) GTEST_SKIP() << "only a privileged run can hand files to another user";
    }

    TempFolder workspace;
};

TEST_F(UnprivilegedAgent, RefusalsLeaveEveryFileAsItWas) {
    const std::string root = workspace.path().string();
    const int status = as_unprivileged_user([&] {
        auto closed = resolve_agent_path(root, "closed/a.txt");
        if (closed || closed.error().kind != DocumentIoErrorKind::PermissionDenied) return 1;
        if (!resolve_agent_path(root, "fixed/a.txt")) return 4;  // reachable: the park itself is refused
        auto parked = remove_agent_document(root, "fixed/a.txt", document_identity("doc"));
        if (parked || parked.error().kind != DocumentIoErrorKind::PermissionDenied) return 2;
        AgentSaveRequest request;
        request.workspace = root;
        request.path = "read-only.txt";
        request.content = "new";
        request.expected_content = "doc";
        auto saved = save_agent_document(request);
        if (saved || saved.error().text != "Document is read-only") return 3;
        return 0;
    });
    if (status == kSkipped) GTEST_SKIP() << "cannot drop privileges here";
    EXPECT_EQ(status, 0);
    for (const char* file : {"closed/a.txt", "fixed/a.txt", "read-only.txt"}) {
        EXPECT_EQ(read_file(workspace.file(file)), "doc") << file;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(workspace.path() / "fixed"), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace ombly::project
