// How a Git metadata change becomes "git-metadata-changed", and what happens when it cannot.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/core_request_bridge.h"
#include "host/indexing_reservations.h"
#include "platform/system/this_process.h"
#include "recording_application.h"
#include "runtime/command_call.h"
#include "shell/core_host.h"
#include "watcher/git_metadata_publisher.h"

namespace ombly::desktop {
namespace {

TEST(GitMetadataPublisher, EmitsTheChangeToEveryWindowWithItsKeysInOrder) {
    testing::RecordingApplication app;
    git_metadata_publisher(
        app, std::make_shared<CoreHost>())(project::GitMetadataChange{{"/work/a b", "/work/\"q\""}, true, false});
    const auto emitted = app.emitted();
    ASSERT_EQ(emitted.size(), 1u);
    EXPECT_EQ(emitted[0].first, "git-metadata-changed");
    EXPECT_EQ(emitted[0].second,
              R"({"repositoryRoots":["/work/a b","/work/\"q\""],"metadataLinkChanged":true,"indexOnly":false})");
}

TEST(GitMetadataPublisher, FailuresGoToStandardErrorAndNothingIsEmitted) {
    const CoreHostHandle host = std::make_shared<CoreHost>();
    testing::RecordingApplication app;
    ::testing::internal::CaptureStderr();
    publish_git_metadata_change(app, host, project::GitMetadataChange{{"/work/\xff"}, false, true});
    const std::string unwritable = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(unwritable.rfind("Could not publish Git metadata change: ", 0), 0u) << unwritable;
    EXPECT_TRUE(app.emitted().empty());

    app.emit_failure = "no webview";
    ::testing::internal::CaptureStderr();
    publish_git_metadata_change(app, host, project::GitMetadataChange{{"/work/app"}, false, true});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Could not publish Git metadata change: no webview\n");
}

// Indexing is configured at a revision, under which the refreshes of the root are made.
CoreResult<json::Value> configured(CommandCall&) {
    json::Object data;
    data.append_new("revision", 1);
    return json::Value(std::move(data));
}
CoreResult<json::Value> refreshed(CommandCall&) { return json::Value(json::Object{}); }

TEST(GitMetadataPublisher, RefreshesIndexedWorkspacesInsideTheRepositoryBeforeTheEvent) {
    const CoreHostHandle host = std::make_shared<CoreHost>();
    host->core.replace_handler_for_testing(CoreCommand::WorkspaceConfigureIndexing, &configured);
    host->core.replace_handler_for_testing(CoreCommand::WorkspaceRefreshIndexing, &refreshed);
    const std::string unique = std::to_string(platform::system::current_process_id());
    const std::filesystem::path repository = std::filesystem::temp_directory_path() / ("ombly-git-publish-" + unique);
    const std::filesystem::path workspace = repository / "module";
    std::filesystem::create_directories(workspace);
    run_core_job(
        *host, "workspace-git-publish-" + unique,
        R"({"command":"workspace.configureIndexing","payload":{"root":")" + workspace.string() + R"(","ownerId":"o"}})",
        [](const std::string&) {});

    testing::RecordingApplication app;  // runs the refresh task at once, so the order shows
    publish_git_metadata_change(app, host, project::GitMetadataChange{{repository.string()}, false, true});
    const auto emitted = app.emitted();
    ASSERT_EQ(emitted.size(), 2u);
    EXPECT_EQ(emitted[0].first, "workspace-indexing-refreshed");
    EXPECT_EQ(emitted[0].second, "\"" + canonical_root_key(workspace.string()) + "\"");
    EXPECT_EQ(emitted[1].first, "git-metadata-changed");

    host->core.replace_handler_for_testing(CoreCommand::WorkspaceConfigureIndexing, nullptr);
    host->core.replace_handler_for_testing(CoreCommand::WorkspaceRefreshIndexing, nullptr);
    std::filesystem::remove_all(repository);
}

}  // namespace
}  // namespace ombly::desktop
