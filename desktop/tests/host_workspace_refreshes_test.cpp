// Background refreshes of reserved roots after file changes, and the clean-up counter.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "host/core_request_bridge.h"
#include "host/pending_cleanups.h"
#include "host/workspace_change_refreshes.h"
#include "platform/system/this_process.h"
#include "runtime/command_call.h"
#include "shell/core_host.h"

namespace ombly::desktop {
namespace {

namespace fs = std::filesystem;

std::atomic<int> refreshes{0};

CoreResult<json::Value> configure(CommandCall&) {
    json::Object data;
    data.append_new("revision", 5);
    return json::Value(std::move(data));
}

CoreResult<json::Value> refresh(CommandCall&) {
    ++refreshes;
    return json::Value(json::Object{});
}

TEST(WorkspaceChangeRefreshes, RefreshesTouchedRootsOnceAndAnnouncesEachStateOnce) {
    CoreHost host;
    host.core.replace_handler_for_testing(CoreCommand::WorkspaceConfigureIndexing, &configure);
    host.core.replace_handler_for_testing(CoreCommand::WorkspaceRefreshIndexing, &refresh);
    // A parent of its own, so the moved-ancestor case meets no other test's roots.
    static int run = 0;
    const std::string unique = std::to_string(platform::system::current_process_id()) + "-" + std::to_string(++run);
    const fs::path parent = fs::temp_directory_path() / ("ombly-refresh-" + unique);
    const fs::path root = parent / "project";
    fs::create_directories(root / "src");
    const std::string key = canonical_root_key(root.string());
    refreshes = 0;
    run_core_job(
        host, "workspace-92-" + unique,
        R"({"command":"workspace.configureIndexing","payload":{"root":")" + root.string() + R"(","ownerId":"o"}})",
        [](const std::string&) {});

    EXPECT_TRUE(note_workspace_changes(host, {(parent / "elsewhere").string()}).empty());
    auto jobs = note_workspace_changes(host, {(root / "src" / "A.java").string(), (root / "B.java").string()});
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].root_key, key);
    EXPECT_EQ(jobs[0].gate->requested.load(), 1u);
    EXPECT_EQ(note_workspace_changes(host, {parent.string()}).size(), 1u);  // an ancestor moved

    std::vector<std::string> announced;
    auto announce = [&](const std::string& payload) { announced.push_back(payload); };
    refresh_and_announce(host, jobs[0], announce);
    refresh_and_announce(host, jobs[0], announce);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0], "\"" + key + "\"");
    EXPECT_EQ(refreshes.load(), 1);  // both requests were covered by one refresh

    host.core.replace_handler_for_testing(CoreCommand::WorkspaceConfigureIndexing, nullptr);
    host.core.replace_handler_for_testing(CoreCommand::WorkspaceRefreshIndexing, nullptr);
    fs::remove_all(parent);
}

TEST(WorkspaceChangeRefreshes, ComparesWholeComponents) {
    struct Case {
        const char* inner;
        const char* outer;
        bool within;
    };
    const Case cases[] = {
        {"/a/b/c", "/a/b", true},
        {"/a/b", "/a/b/", true},
        {"/a/b/", "/a/b", true},
        {"/a/b", "/a/b", true},
        {"/a/./b/c", "/a/b", true},
        {"/a/b", "/a//b/.", true},
        {"/a/b/c", "/", true},
        {"/a/bc", "/a/b", false},
        {"/a", "/a/b", false},
        {"/a", "/a/b/", false},
        {"a/b", "/a", false},
        {"/A/b", "/a", false},
    };
    for (const Case& c : cases) EXPECT_EQ(path_within(c.inner, c.outer), c.within) << c.inner << " in " << c.outer;
}

TEST(PendingCleanups, CountsAbsorbsExtraFinishesAndWakesTheWaiter) {
    pending_cleanups::add(0);
    const std::uint64_t before = pending_cleanups::count();
    pending_cleanups::add(2);
    pending_cleanups::finish_one();
    EXPECT_EQ(pending_cleanups::count(), before + 1);
    std::thread finisher([] { pending_cleanups::finish_one(); });
    EXPECT_TRUE(pending_cleanups::wait_idle(std::chrono::seconds(15)) || before > 0);
    finisher.join();
    for (std::uint64_t i = 0; i < before + 3; ++i) pending_cleanups::finish_one();
    EXPECT_EQ(pending_cleanups::count(), 0u);
}

}  // namespace
}  // namespace ombly::desktop
