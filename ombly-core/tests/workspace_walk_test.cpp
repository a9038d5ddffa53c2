#include <gtest/gtest.h>

#include <thread>

#include "child_run.h"
#include "core_fixture.h"
#include "diagnostics/core_events.h"
#include "protocol/cancellation.h"
#include "json/writer.h"
#include "workspace/listing.h"
#include "workspace/paths.h"
#include "workspace/walk.h"
#include "workspace_fixture.h"

namespace ombly {
namespace {

using testing_support::ScratchWorkspace;

std::vector<std::string> walk(const RequestContext& context, const ScratchWorkspace& ws,
                              const files::HiddenEntryFilter& filter) {
    std::vector<std::string> out;
    EXPECT_TRUE(files::walk_search_files(context, ws.root(), ws.root(), filter, out, nullptr));
    for (std::string& path : out) path = files::relative_path_string(path, ws.root());
    return out;
}

TEST(WorkspaceWalk, VisitsSubdirectoriesFirstAndLeavesOutLinksHiddenEntriesAndBadNames) {
    testing_support::TestCore test;
    ScratchWorkspace ws;
    ScratchWorkspace outside;
    outside.write("o.txt", "o");
    ws.write("b.txt", "b");
    ws.write("A.txt", "a");
    ws.write("src/Main.java", "x");
    ws.write("node_modules/x/y.js", "x");
    ws.write("target/gen.txt", "x");
    ws.write("lib.pyc", "x");
    ws.write("bad\xff-name.txt", "x");
    ws.symlink(outside.root(), "linked");
    ws.symlink(ws.path("src"), "src-link");
    EXPECT_EQ(walk(test.context, ws, files::resolve_hidden_entries({}, {})),
              (std::vector<std::string>{"src/Main.java", "A.txt", "b.txt"}));
    EXPECT_EQ(walk(test.context, ws, files::resolve_hidden_entries({}, {"!target"})),
              (std::vector<std::string>{"src/Main.java", "target/gen.txt", "A.txt", "b.txt"}));
}

TEST(WorkspaceWalk, SkipsUnreadableSubdirectoriesWithAnEvent) {
    testing_support::TestCore test;
    ScratchWorkspace ws;
    ws.write("open/a.txt", "a");
    ws.write("closed/b.txt", "b");
    std::filesystem::permissions(ws.root(), std::filesystem::perms::owner_all | std::filesystem::perms::others_read |
                                                std::filesystem::perms::others_exec);
    for (const char* dir : {"open"}) {
        std::filesystem::permissions(ws.path(dir), std::filesystem::perms::owner_all |
                                                       std::filesystem::perms::others_read |
                                                       std::filesystem::perms::others_exec);
    }
    std::filesystem::permissions(ws.path("open/a.txt"), std::filesystem::perms::owner_all | std::filesystem::perms::others_read);
    ws.lock("closed");
    const int status = platform::testing::as_unprivileged_user([&] {
        test.core.core_events().drain();
        std::vector<std::string> out;
        if (!files::walk_search_files(test.context, ws.root(), ws.root(), files::resolve_hidden_entries({}, {}), out,
                                      nullptr))
            return 1;
        if (out != std::vector<std::string>{ws.path("open/a.txt")}) return 2;
        bool reported = false;
        for (const auto& event : test.core.core_events().drain().events) {
            reported = reported || (event.event == "app.search.directory_skipped" &&
                                    event.fields.find("path")->as_string() == "closed" &&
                                    event.fields.find("error_code")->as_string() == "permission_denied");
        }
        if (!reported) return 3;
        workspace::WorkspaceSnapshotRequest request;
        request.root = ws.root();
        auto snapshot = files::workspace_snapshot(test.context, request);
        if (!snapshot || snapshot->incomplete_directories != std::vector<std::string>{"closed"}) return 4;
        return 0;
    });
    EXPECT_EQ(status, 0);
}

TEST(WorkspaceWalk, StopsALongWalkWhenTheOperationIsCancelledOrExpires) {
    testing_support::TestCore test;
    ScratchWorkspace ws;
    for (int i = 0; i < 400; ++i) ws.write("d" + std::to_string(i) + "/e/f.txt", "x");
    const files::HiddenEntryFilter filter = files::resolve_hidden_entries({}, {});
    {
        testing_support::OperationScope guard(test.context, std::string("walk-cancel-test"), std::nullopt);
        std::vector<std::string> out;
        std::thread canceller([&test] { test.core.cancel_operation("walk-cancel-test"); });
        canceller.join();
        const auto walked = files::walk_search_files(test.context, ws.root(), ws.root(), filter, out, nullptr);
        ASSERT_FALSE(walked);
        EXPECT_EQ(walked.error().message, "Operation was cancelled");
    }
    {
        testing_support::OperationScope guard(test.context, std::nullopt, 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        files::SnapshotLists lists;
        const auto walked = files::collect_snapshot_files(test.context, ws.root(), ws.root(), filter, lists);
        ASSERT_FALSE(walked);
        EXPECT_EQ(walked.error().message, "Operation timed out");
        EXPECT_LT(lists.files.size(), 400u);
    }
}

TEST(WorkspaceSnapshot, ListsFilesTreeAndIncompleteDirectories) {
    testing_support::TestCore test;
    ScratchWorkspace ws;
    ws.write("src/a.txt", "a");
    ws.write("inner/x.txt", "x");
    ws.mkdir("empty");
    workspace::WorkspaceSnapshotRequest request;
    request.root = ws.root();
    request.workspace_roots = {ws.path("inner")};
    const auto snapshot = files::workspace_snapshot(test.context, request);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->files, (std::vector<std::string>{"src/a.txt"}));
    const std::string json = json::write(files::encode_snapshot(*snapshot)).value();
    EXPECT_EQ(json.substr(0, 7), R"({"root")");
    EXPECT_NE(json.find(R"({"path":"empty","name":"empty","isDirectory":true,"children":[]})"), std::string::npos);
    EXPECT_NE(json.find(R"({"path":"inner","name":"inner","isDirectory":true})"), std::string::npos);
}

TEST(DirectoryListing, ListsNaturallyAndProbesChildren) {
    testing_support::TestCore test;
    ScratchWorkspace ws;
    ws.write("file10.txt", "x");
    ws.write("file2.txt", "x");
    ws.mkdir("empty");
    ws.write("only-hidden/.DS_Store", "x");
    ws.write("full/a.txt", "x");
    ws.write("node_modules/a.js", "x");
    ws.symlink(ws.path("full"), "link");
    workspace::DirectoryListingRequest request;
    request.root = ws.root();
    request.paths = {"", "node_modules", "link", "../x", "missing", "full"};
    const auto listing = files::list_directories(test.context, request);
    ASSERT_TRUE(listing);
    EXPECT_EQ(json::write(files::encode_directory_listing(*listing)).value(),
              R"({"directories":[{"path":"","children":[)"
              R"({"path":"empty","name":"empty","isDirectory":true,"children":[]},)"
              R"({"path":"full","name":"full","isDirectory":true},)"
              R"({"path":"only-hidden","name":"only-hidden","isDirectory":true,"children":[]},)"
              R"({"path":"file2.txt","name":"file2.txt","isDirectory":false},)"
              R"({"path":"file10.txt","name":"file10.txt","isDirectory":false}],"nestedWorktrees":[]},)"
              R"({"path":"full","children":[{"path":"full/a.txt","name":"a.txt","isDirectory":false}],"nestedWorktrees":[]}]})");
}

TEST(ChangeFilter, DropsBuiltInHiddenDirectoriesOnly) {
    workspace::WorkspaceChangeFilterRequest request{{"src/A.java", "x/NODE_MODULES/y", "a\\.git\\b", "build"}, {}};
    EXPECT_EQ(files::filter_changes(request), (std::vector<std::string>{"src/A.java"}));
    request.hidden_file_patterns = {"!node_modules"};
    EXPECT_EQ(files::filter_changes(request), (std::vector<std::string>{"src/A.java", "x/NODE_MODULES/y"}));
}

}  // namespace
}  // namespace ombly
