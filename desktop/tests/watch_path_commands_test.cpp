// The path watch commands as the UI calls them: argument decoding, the watch identity, the
// plain-string failures, the "opened" announcement and the release of a destroyed window.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "file_watch/file_watcher.h"
#include "host/core_request_bridge.h"
#include "host/indexing_reservations.h"
#include "json/reader.h"
#include "platform/system/this_process.h"
#include "recording_application.h"
#include "runtime/command_call.h"
#include "watch_test_support.h"
#include "watcher/file_change_emitter.h"
#include "watcher/path_watch_commands.h"
#include "watcher/watch_identity.h"
#include "workbench_invocation.h"

namespace ombly::desktop {
namespace {

namespace fs = std::filesystem;
using project::FileChangeKind;
using project::WatchedFileChange;

struct Answer {
    bool ok = false;
    std::string json;
};

class PathWatchCommands : public ::testing::Test {
protected:
    PathWatchCommands() {
        fs::create_directories(root_ + "/second");
        install_file_watcher(shell_);
        add_path_watch_commands(surface_);
    }

    Answer call(const std::string& command, const std::string& args_json, const std::string& window = "main") {
        Answer answer;
        auto invocation =
            testing::workbench_invocation(command, *json::parse(args_json), window,
                                          [&](bool ok, std::string json) { answer = {ok, std::move(json)}; });
        EXPECT_TRUE(surface_.handle(invocation));
        return answer;
    }
    Answer watch(const std::string& command, const std::string& path, const std::string& watch_id = "tree",
                 const std::string& window = "main") {
        return call(command, R"({"path":")" + path + R"(","runtimeId":"r1","watchId":")" + watch_id + R"("})", window);
    }
    std::size_t opened_events(const std::string& path) {
        const std::string payload = file_changed_payload({path, FileChangeKind::Opened});
        std::size_t count = 0;
        for (const auto& [event, json] : app_.emitted()) count += event == "file-changed" && json == payload;
        return count;
    }

    platform::watch::testing::TempFolder temp_;  // removed after the watcher that watches it is gone
    const std::string& root_ = temp_.path();
    testing::RecordingApplication app_;
    ShellContext shell_{app_, {}, "test", {}};
    UiCommandSurface surface_{shell_};
};

const Answer kNull{true, "null"};

bool operator==(const Answer& a, const Answer& b) { return a.ok == b.ok && a.json == b.json; }
void PrintTo(const Answer& a, std::ostream* out) { *out << (a.ok ? "ok " : "failed ") << a.json; }
Answer failure(const std::string& message) { return {false, "\"" + message + "\""}; }

TEST(WatchIdentity, JoinsLabelAndIdsWithNulAndRefusesEmptyOrNulIds) {
    EXPECT_EQ(watch_identity("main", "r1", "tree").value(), std::string("main\0r1\0tree", 12));
    const std::pair<std::string, std::string> refused[] = {
        {"", "tree"}, {"r1", ""}, {std::string("r\0", 2), "tree"}, {"r1", std::string("\0", 1)}};
    for (const auto& [runtime_id, watch_id] : refused) {
        const auto identity = watch_identity("main", runtime_id, watch_id);
        ASSERT_FALSE(identity.ok());
        EXPECT_EQ(identity.error(), "Invalid watch identity");
    }
}

TEST_F(PathWatchCommands, RegistrationIsIdempotentAndKeepsItsPathUntilStopped) {
    EXPECT_EQ(watch("start_watching", root_), kNull);
    EXPECT_EQ(watch("start_watching", root_), kNull);
    EXPECT_EQ(watch("start_watching", root_ + "/second"), failure("Watch registration cannot change its path"));
    EXPECT_EQ(call("stop_watching", R"({"runtimeId":"r1","watchId":"tree"})"), kNull);
    EXPECT_EQ(watch("start_watching", root_ + "/second"), kNull);
    EXPECT_EQ(call("stop_watching", R"({"runtimeId":"r1","watchId":"never"})"), kNull);
    // The same ids from another window are a registration of their own.
    EXPECT_EQ(watch("start_watching", root_, "tree", "workspace-2"), kNull);
}

TEST_F(PathWatchCommands, ProjectRootIsAnnouncedOnceWhenItsWatchStarts) {
    EXPECT_EQ(watch("set_project_root", root_), kNull);
    EXPECT_EQ(watch("set_project_root", root_), kNull);
    EXPECT_EQ(watch("set_project_root", root_, "other"), kNull);
    EXPECT_EQ(opened_events(root_), 1u);
    EXPECT_EQ(watch("start_watching", root_ + "/second"), failure("Watch registration cannot change its path"));
}

TEST_F(PathWatchCommands, ChangesOnDiskReachEveryWindowAsFileChanged) {
    EXPECT_EQ(watch("start_watching", root_), kNull);
    std::ofstream(root_ + "/second/Main.java") << "class Main {}";
    const std::string payload = file_changed_payload({root_ + "/second/Main.java", FileChangeKind::Opened});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    const auto arrived = [&] {
        const auto emitted = app_.emitted();
        return std::count(emitted.begin(), emitted.end(), std::pair<std::string, std::string>{"file-changed", payload});
    };
    while (arrived() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(arrived(), 1);
}

TEST_F(PathWatchCommands, BadIdentitiesAreRefusedBeforeAnyJob) {
    EXPECT_EQ(call("start_watching", R"({"path":"/","runtimeId":"","watchId":"w"})"), failure("Invalid watch identity"));
    EXPECT_EQ(call("set_project_root", R"({"path":"/","runtimeId":"r","watchId":"a\u0000b"})"),
              failure("Invalid watch identity"));
    EXPECT_EQ(call("stop_watching", R"({"runtimeId":"r","watchId":""})"), failure("Invalid watch identity"));
    EXPECT_EQ(app_.blocking_jobs, 0);
}

TEST_F(PathWatchCommands, ArgumentErrorsNameTheCommandAndTheKey) {
    // The keys are decoded in the order path, runtimeId, watchId: the first bad one is named.
    const struct {
        const char* command;
        const char* args;
        const char* key;
    } cases[] = {
        {"start_watching", R"({"runtimeId":"r","watchId":"w"})", "path"},
        {"start_watching", R"({"runtimeId":7})", "path"},
        {"set_project_root", R"({"path":7,"runtimeId":"r","watchId":"w"})", "path"},
        {"set_project_root", R"({"path":"/","runtimeId":null,"watchId":"w"})", "runtimeId"},
        {"start_watching", R"({"path":"/","runtimeId":"r","watchId":["w"]})", "watchId"},
        {"stop_watching", R"({"runtimeId":"r"})", "watchId"},
        {"stop_watching", R"({"watchId":""})", "runtimeId"},
    };
    for (const auto& c : cases) {
        const Answer answer = call(c.command, c.args);
        EXPECT_FALSE(answer.ok);
        const std::string named = "invalid args `" + std::string(c.key) + "` for command `" + c.command + "`";
        EXPECT_NE(answer.json.find(named), std::string::npos) << answer.json;
    }
    EXPECT_EQ(app_.blocking_jobs, 0);
}

TEST_F(PathWatchCommands, WatcherFailuresArePlainStrings) {
    EXPECT_EQ(watch("start_watching", root_ + "/absent"),
              failure("No such file or directory (os error 2)"));
    app_.fail_blocking = "the task panicked";
    EXPECT_EQ(watch("start_watching", root_), failure("Host task failed: the task panicked"));
}

TEST_F(PathWatchCommands, DestroyedWindowIsClosedToNewWatches) {
    EXPECT_EQ(watch("start_watching", root_), kNull);
    release_window_file_watches(shell_, "main");
    EXPECT_EQ(watch("start_watching", root_, "later"), failure("Watch window closed"));
    EXPECT_EQ(watch("start_watching", root_, "tree", "workspace-2"), kNull);
}

TEST(PathWatchCommandsState, MissingFileWatcherIsTheBridgesStateError) {
    testing::RecordingApplication app;
    ShellContext shell{app, {}, "test", {}};
    UiCommandSurface surface{shell};
    add_path_watch_commands(surface);
    std::string rejected;
    auto invocation =
        testing::workbench_invocation("stop_watching", *json::parse(R"({"runtimeId":"r","watchId":"w"})"), "main",
                                      [&](bool, std::string json) { rejected = std::move(json); });
    surface.handle(invocation);
    EXPECT_EQ(rejected, "\"state not managed for field `fileWatcher` on command `stop_watching`\"");
}

TEST(FileChangeEmitter, EmitsEveryChangeToAllWindowsInOrder) {
    testing::RecordingApplication app;
    FileChangeEmitter emitter(app, std::make_shared<CoreHost>());
    emitter.emit_changes({{"/w/a.txt", FileChangeKind::Opened}, {"/w/b\"c", FileChangeKind::Rescan}});
    emitter.emit_change({"/w/d", FileChangeKind::Deleted});
    emitter.emit_changes({});
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"file-changed", R"({"path":"/w/a.txt","event_type":"opened"})"},
        {"file-changed", R"({"path":"/w/b\"c","event_type":"rescan"})"},
        {"file-changed", R"({"path":"/w/d","event_type":"deleted"})"},
    };
    EXPECT_EQ(app.emitted(), expected);
}

TEST(FileChangeEmitter, RefreshesForDeletionsRescansAndGitFiles) {
    const std::vector<WatchedFileChange> changes = {
        {"/w/a.txt", FileChangeKind::Reloaded}, {"/w/gone", FileChangeKind::Deleted},
        {"/w/.git", FileChangeKind::Reloaded},   {"/w/sub/.gitignore", FileChangeKind::Opened},
        {"/w", FileChangeKind::Rescan},          {"/w/.github", FileChangeKind::Opened},
    };
    EXPECT_EQ(paths_to_refresh(changes),
              (std::vector<std::string>{"/w/gone", "/w/.git", "/w/sub/.gitignore", "/w"}));
}

std::atomic<int> index_refreshes{0};

CoreResult<json::Value> configure_indexing(ombly::CommandCall&) {
    json::Object data;
    data.append_new("revision", 1);
    return json::Value(std::move(data));
}

CoreResult<json::Value> count_index_refresh(ombly::CommandCall&) {
    ++index_refreshes;
    return json::Value(json::Object{});
}

TEST(FileChangeEmitter, AsksForTheIndexRefreshBeforeTellingTheWindows) {
    const CoreHostHandle host = std::make_shared<CoreHost>();
    host->core.replace_handler_for_testing(CoreCommand::WorkspaceConfigureIndexing, &configure_indexing);
    host->core.replace_handler_for_testing(CoreCommand::WorkspaceRefreshIndexing, &count_index_refresh);
    platform::watch::testing::TempFolder temp;
    run_core_job(
        *host, "workspace-emitter-" + std::to_string(platform::system::current_process_id()),
        R"({"command":"workspace.configureIndexing","payload":{"root":")" + temp.path() + R"(","ownerId":"o"}})",
        [](const std::string&) {});
    const std::string refreshed = "\"" + canonical_root_key(temp.path()) + "\"";
    const std::string edited = temp.path() + "/second/A.java";
    const struct {
        WatchedFileChange change;
        bool refreshes;
    } cases[] = {
        {{edited, FileChangeKind::Reloaded}, false},
        {{edited, FileChangeKind::Opened}, false},
        {{edited, FileChangeKind::Deleted}, true},
        {{temp.path(), FileChangeKind::Rescan}, true},
        {{temp.path() + "/.gitignore", FileChangeKind::Reloaded}, true},
        {{temp.path() + "/.git", FileChangeKind::Opened}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(file_changed_payload(c.change));
        // The fake pool runs each job at once, so a refresh asked for first is announced first.
        testing::RecordingApplication app;
        FileChangeEmitter emitter(app, host);
        const int before = index_refreshes.load();
        emitter.emit_change(c.change);
        std::vector<std::pair<std::string, std::string>> expected;
        if (c.refreshes) expected.emplace_back("workspace-indexing-refreshed", refreshed);
        expected.emplace_back("file-changed", file_changed_payload(c.change));
        EXPECT_EQ(app.emitted(), expected);
        EXPECT_EQ(index_refreshes.load() - before, c.refreshes ? 1 : 0);
    }
    host->core.replace_handler_for_testing(CoreCommand::WorkspaceConfigureIndexing, nullptr);
    host->core.replace_handler_for_testing(CoreCommand::WorkspaceRefreshIndexing, nullptr);
}

}  // namespace
}  // namespace ombly::desktop
