// watch_git_repository and unwatch_git_repository through the UI command surface, with the
// real core entry and real repositories.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "../../project/tests/git_watcher_test_support.h"
#include "recording_application.h"
#include "json/reader.h"
#include "json/writer.h"
#include "watcher/git_repository_watch_commands.h"
#include "workbench_invocation.h"

namespace ombly::desktop {
namespace {

using project::GitMetadataWatcher;
using project::testing::TempFolder;
using Watched = std::vector<std::pair<std::string, bool>>;

struct Answer {
    bool ok = false;
    std::string text;  // the compact JSON of the result or of the failure
};

Watched watched(const GitMetadataWatcher& watcher) {
    const auto targets = watcher.watched_paths();
    return {targets.begin(), targets.end()};
}

std::string json_string(const std::string& text) { return json::write(json::Value(text)).value(); }

class GitRepositoryWatchCommands : public ::testing::Test {
protected:
    testing::RecordingApplication app;
    ShellContext shell{app, {}, "test", {}};
    UiCommandSurface surface{shell};
    std::shared_ptr<GitMetadataWatcher> watcher = std::make_shared<GitMetadataWatcher>([](const auto&) {});
    TempFolder folder;
    std::string app_root = folder / "app";

    void SetUp() override {
        add_git_repository_watch_commands(surface);
        shell.state.manage(watcher);
        project::testing::make_repository(app_root);
        std::filesystem::create_directories(app_root + "/module/src");
    }

    Answer call(const std::string& command, const json::Object& args, const std::string& label = "main") {
        Answer answer;
        bool answered = false;
        auto invocation =
            testing::workbench_invocation(command, json::Value(args), label, [&](bool ok, std::string text) {
                answer = {ok, std::move(text)};
                answered = true;
            });
        EXPECT_TRUE(surface.handle(invocation));
        EXPECT_TRUE(answered) << command;
        return answer;
    }

    Answer watch(const std::string& repo_path, const std::string& watch_id = "w", const std::string& label = "main") {
        json::Object args;
        args.append_new("repoPath", json::Value(repo_path));
        args.append_new("runtimeId", json::Value("runtime"));
        args.append_new("watchId", json::Value(watch_id));
        return call("watch_git_repository", args, label);
    }

    Answer unwatch(const std::string& watch_id = "w", const std::string& label = "main") {
        json::Object args;
        args.append_new("runtimeId", json::Value("runtime"));
        args.append_new("watchId", json::Value(watch_id));
        return call("unwatch_git_repository", args, label);
    }
};

TEST_F(GitRepositoryWatchCommands, WatchesTheRepositoryAroundAProjectFolderUntilUnwatched) {
    const Answer answer = watch(app_root + "/module");
    ASSERT_TRUE(answer.ok) << answer.text;
    EXPECT_EQ(answer.text, "null");
    // The project folder and each folder up to the root bring their ignore rules.
    EXPECT_EQ(watched(*watcher),
              (Watched{{app_root, false}, {app_root + "/.git", true}, {app_root + "/module", false}}));

    EXPECT_EQ(unwatch("other-id").text, "null");  // another watch id releases nothing
    EXPECT_FALSE(watched(*watcher).empty());
    const Answer released = unwatch();
    EXPECT_TRUE(released.ok);
    EXPECT_EQ(released.text, "null");
    EXPECT_TRUE(watched(*watcher).empty());
}

TEST_F(GitRepositoryWatchCommands, AFolderOutsideAnyWorkTreeResolvesNullAndLeavesNothing) {
    const std::string plain = folder / "plain";
    std::filesystem::create_directories(plain);
    const Answer answer = watch(plain);
    EXPECT_TRUE(answer.ok);
    EXPECT_EQ(answer.text, "null");
    // Nothing stays registered: a late completion under the same identity is dropped.
    ASSERT_TRUE(watcher->complete_watch(std::string("main\0runtime\0w", 14), "w",
                                        project::testing::plain_context(app_root)));
    EXPECT_TRUE(watched(*watcher).empty());
    EXPECT_EQ(unwatch().text, "null");
}

TEST_F(GitRepositoryWatchCommands, AMissingFolderRejectsWithTheCoreErrorAndEndsAnEarlierWatch) {
    ASSERT_TRUE(watch(app_root).ok);
    ASSERT_FALSE(watched(*watcher).empty());
    const Answer answer = watch(folder / "missing");
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.text, json_string(R"({"code":"workspace_not_found","message":"Workspace does not exist"})"));
    EXPECT_TRUE(watched(*watcher).empty());
}

TEST_F(GitRepositoryWatchCommands, ArgumentsAndIdentitiesAreRefusedBeforeAnythingIsRegistered) {
    struct Case {
        const char* name;
        const char* args;
        const char* error;  // the beginning of the rejection text
    };
    const Case cases[] = {
        {"missing repoPath", R"({"runtimeId":"r","watchId":"w"})",
         "\"invalid args `repoPath` for command `watch_git_repository`"},
        {"numeric watch id", R"({"repoPath":"/a","runtimeId":"r","watchId":7})",
         "\"invalid args `watchId` for command `watch_git_repository`"},
        {"empty runtime id", R"({"repoPath":"/a","runtimeId":"","watchId":"w"})", "\"Invalid watch identity\""},
        {"watch id with NUL", R"({"repoPath":"/a","runtimeId":"r","watchId":"a\u0000b"})",
         "\"Invalid watch identity\""},
    };
    for (const Case& c : cases) {
        auto args = json::parse(c.args);
        ASSERT_TRUE(args) << c.name;
        const Answer answer = call("watch_git_repository", args->as_object());
        EXPECT_FALSE(answer.ok) << c.name;
        EXPECT_EQ(answer.text.rfind(c.error, 0), 0u) << c.name << ": " << answer.text;
    }
    const Answer unwatched =
        call("unwatch_git_repository", json::parse(R"({"runtimeId":"r","watchId":""})")->as_object());
    EXPECT_EQ(unwatched.text, "\"Invalid watch identity\"");
    EXPECT_TRUE(watched(*watcher).empty());
}

TEST_F(GitRepositoryWatchCommands, WindowsHoldTheirOwnWatchesAndAClosedWindowIsRefused) {
    ASSERT_TRUE(watch(app_root, "w", "main").ok);
    ASSERT_TRUE(watch(app_root, "w", "workspace-2").ok);
    const Watched both = watched(*watcher);

    release_window_git_watches(shell, "workspace-2");
    EXPECT_EQ(watched(*watcher), both);  // the other window still watches the repository
    const Answer late = watch(app_root, "w", "workspace-2");
    EXPECT_FALSE(late.ok);
    EXPECT_EQ(late.text, "\"Watch window closed\"");

    release_window_git_watches(shell, "main");
    EXPECT_TRUE(watched(*watcher).empty());
}

TEST_F(GitRepositoryWatchCommands, AFailedWindowReleaseIsWrittenToStandardError) {
    // A registration left with a folder that cannot be watched makes every later release fail.
    const std::string stuck("workspace-5\0rt\0w", 16);
    ASSERT_TRUE(watcher->begin_watch(stuck, "w"));
    git::wire::GitWatchContext broken = project::testing::plain_context(app_root);
    broken.rule_directories = {folder / "gone"};
    ASSERT_FALSE(watcher->complete_watch(stuck, "w", broken));

    ::testing::internal::CaptureStderr();
    release_window_git_watches(shell, "main");
    const std::string written = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(written.rfind("Could not release Git metadata watches: Could not watch (", 0), 0u) << written;
    EXPECT_NE(written.find(folder / "gone"), std::string::npos) << written;
    EXPECT_EQ(watch(app_root, "w", "main").text, "\"Watch window closed\"");  // closed all the same
}

TEST_F(GitRepositoryWatchCommands, WithoutTheManagedWatcherTheCallIsRejected) {
    testing::RecordingApplication bare_app;
    ShellContext bare{bare_app, {}, "test", {}};
    UiCommandSurface bare_surface{bare};
    add_git_repository_watch_commands(bare_surface);
    std::string rejection;
    auto invocation = testing::workbench_invocation("unwatch_git_repository",
                                                    *json::parse(R"({"runtimeId":"r","watchId":"w"})"), "main",
                                                    [&](bool, std::string text) { rejection = std::move(text); });
    bare_surface.handle(invocation);
    EXPECT_EQ(rejection, "\"state not managed for field `watcher` on command `unwatch_git_repository`\"");
}

}  // namespace
}  // namespace ombly::desktop
