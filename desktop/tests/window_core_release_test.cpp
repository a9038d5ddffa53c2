// Releasing a destroyed window's resources inside the core.
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "json/writer.h"
#include "runtime/command_call.h"
#include "runtime/core.h"
#include "shell/window_core_release.h"

namespace ombly::desktop {
namespace {

std::mutex seen_lock;
std::vector<std::string> seen;
int release_calls = 0;

CoreResult<json::Value> record_control(CommandCall& call) {
    std::lock_guard lock(seen_lock);
    seen.push_back(json::write(call.payload).value());
    return json::Value(json::Object{});
}

CoreResult<json::Value> refuse_first_release(CommandCall& call) {
    std::lock_guard lock(seen_lock);
    seen.push_back(json::write(call.payload).value());
    if (release_calls++ == 0) return fail(CoreError::make(CoreErrorCode::Unknown, "lease unknown"));
    return json::Value(json::Object{});
}

CoreResult<json::Value> fail_control(CommandCall&) {
    return fail(CoreError::make(CoreErrorCode::ConnectionClosed, "endpoint unreachable"));
}

TEST(WindowCoreRelease, ClosesTheWindowsIdeConnectionsByOwner) {
    Core core;
    seen.clear();
    core.replace_handler_for_testing(CoreCommand::IdeHostControl, &record_control);
    ::testing::internal::CaptureStderr();
    close_ide_connections(core, "workspace-3");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    core.replace_handler_for_testing(CoreCommand::IdeHostControl, nullptr);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], R"({"action":"closeOwner","arguments":{"ownerID":"workspace-3"}})");
}

// Without the endpoint in the build there is nothing to close, and every normal exit would
// otherwise print a line; a real failure is still reported.
TEST(WindowCoreRelease, OnlyARealFailureToCloseIsReported) {
    Core core;
    ::testing::internal::CaptureStderr();
    close_ide_connections(core, "main");  // the built-in handler answers not_supported
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

    core.replace_handler_for_testing(CoreCommand::IdeHostControl, &fail_control);
    ::testing::internal::CaptureStderr();
    close_ide_connections(core, "main");
    const std::string reported = ::testing::internal::GetCapturedStderr();
    core.replace_handler_for_testing(CoreCommand::IdeHostControl, nullptr);
    EXPECT_EQ(reported, "Could not close IDE connections: {\"code\":\"connection_closed\",\"message\":\"endpoint unreachable\"}\n");
}

TEST(WindowCoreRelease, ReleasesEveryLeaseEvenAfterAFailure) {
    Core core;
    seen.clear();
    release_calls = 0;
    core.replace_handler_for_testing(CoreCommand::WorkspaceReleaseIndexing, &refuse_first_release);
    ::testing::internal::CaptureStderr();
    release_window_indexing(core, {{{"/a", "w1"}, 3}, {{"/b", "w1"}, 7}});
    const std::string errors = ::testing::internal::GetCapturedStderr();
    core.replace_handler_for_testing(CoreCommand::WorkspaceReleaseIndexing, nullptr);
    ASSERT_EQ(seen.size(), 2u);
    // The payload is the core's own release request record, keys in its table's order.
    EXPECT_EQ(seen[0], R"({"root":"/a","revision":3,"ownerId":"w1"})");
    EXPECT_EQ(seen[1], R"({"root":"/b","revision":7,"ownerId":"w1"})");
    EXPECT_EQ(errors.rfind("Could not release window indexing: {", 0), 0u) << errors;
    EXPECT_EQ(errors.find("Could not", 1), std::string::npos);
    seen.clear();
    release_window_indexing(core, {});
    EXPECT_TRUE(seen.empty());
}

TEST(WindowCoreRelease, PruningKeepsRootsInUse) {
    WindowIndexingRegistry registry;
    registry.window_leases["main"] = {{{"/leased", "o"}, 1}};
    registry.root_reservations["/reserved"] = 1;
    for (const char* root : {"/leased", "/reserved", "/orphan"}) registry.root_states[root] = std::make_shared<int>(0);
    prune_indexing_registry(registry);
    EXPECT_EQ(registry.root_states.size(), 2u);
    EXPECT_FALSE(registry.root_states.count("/orphan"));
    EXPECT_EQ(lease_revision("/leased", "o", registry.window_leases["main"]), 1u);
    EXPECT_FALSE(lease_revision("/leased", "x", registry.window_leases["main"]));
}

}  // namespace
}  // namespace ombly::desktop
