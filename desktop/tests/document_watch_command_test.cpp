// The set_document_watches command through the UI command surface, the publication of the
// watcher's reports to the owner window, and the release of a destroyed window's lease; on
// an application whose pools run work at once and whose events are recorded.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>

#include "document/document_watch_command.h"
#include "descriptor_exhaustion.h"
#include "document/document_watcher_state.h"
#include "json/reader.h"
#include "recording_application.h"
#include "platform/watch/watch_error.h"
#include "shell/teardown.h"
#include "watch_test_support.h"
#include "workbench_invocation.h"

namespace ombly::desktop {
namespace {

struct Answer {
    bool ok = false;
    std::string json;
};

// The shell with the document watcher started, a command surface with the command, and a
// private real folder.
struct Shell {
    testing::RecordingApplication app;
    ShellContext shell{app, {}, "app.ombly.test", {}};
    UiCommandSurface surface{shell};
    platform::watch::testing::TempFolder temp;
    const std::string& folder = temp.path();

    explicit Shell(bool with_watcher = true) {
        add_document_watch_command(surface);
        if (with_watcher) {
            EXPECT_TRUE(start_document_watcher(shell));
        }
    }
    std::string path(const std::string& name) const { return folder + "/" + name; }

    Answer call(const std::string& args_json, const std::string& window = "main") {
        Answer answer;
        auto invocation =
            testing::workbench_invocation("set_document_watches", *json::parse(args_json), window,
                                          [&](bool ok, std::string text) { answer = {ok, std::move(text)}; });
        EXPECT_TRUE(surface.handle(invocation));
        return answer;
    }
    // Leases one document of `window` through the command.
    void lease(const std::string& window, std::uint64_t generation, const std::string& id, const std::string& name) {
        const Answer answer = call(R"({"generation":)" + std::to_string(generation) + R"(,"documents":[{"id":")" + id +
                                   R"(","path":")" + path(name) + R"("}]})",
                                   window);
        EXPECT_TRUE(answer.ok) << answer.json;
    }
};

void write_file(const std::string& path) { std::ofstream(path) << "changed"; }

TEST(SetDocumentWatches, ArgumentsAreDecodedByTheBridgeRules) {
    Shell shell;
    const std::string refused = "invalid args `";
    struct Case {
        std::string args;
        std::string answer;  // the whole answer, or its beginning when it ends in ": "
    };
    const std::string doc = R"({"id":"d","path":"/tmp/d.txt"})";
    const Case cases[] = {
        {R"({"generation":1,"documents":[]})", "null"},
        {R"({"generation":18446744073709551615,"documents":[]})", "null"},
        {R"({"generation":2,"documents":[["d","/tmp/d.txt"],{"id":"e","path":"/tmp/e.txt","extra":true}]})", "null"},
        {R"({"documents":[]})",
         R"("invalid args `generation` for command `set_document_watches`: command set_document_watches missing required key generation")"},
        {R"({"generation":18446744073709551616,"documents":[]})", R"("invalid args `generation` for command `set_document_watches`: )"},
        {R"({"generation":-1,"documents":[]})", R"("invalid args `generation` for command `set_document_watches`: )"},
        {R"({"generation":1.5,"documents":[]})", R"("invalid args `generation` for command `set_document_watches`: )"},
        {R"({"generation":5.0,"documents":[]})", R"("invalid args `generation` for command `set_document_watches`: )"},
        {R"({"generation":"5","documents":[]})", R"("invalid args `generation` for command `set_document_watches`: )"},
        {R"({"generation":1})",
         R"("invalid args `documents` for command `set_document_watches`: command set_document_watches missing required key documents")"},
        {R"({"generation":1,"documents":null})", R"("invalid args `documents` for command `set_document_watches`: )"},
        {R"({"generation":1,"documents":{}})", R"("invalid args `documents` for command `set_document_watches`: )"},
        {R"({"generation":1,"documents":[["d"]]})", R"("invalid args `documents` for command `set_document_watches`: )"},
        {R"({"generation":1,"documents":[["d","/a","/b"]]})", R"("invalid args `documents` for command `set_document_watches`: )"},
        {R"({"generation":1,"documents":["d"]})", R"("invalid args `documents` for command `set_document_watches`: )"},
        {R"({"generation":1,"documents":[)" + doc + R"(,{"id":"d"}]})",
         R"("invalid args `documents` for command `set_document_watches`: missing field `path`")"},
        {R"({"generation":1,"documents":[{"path":"/a"}]})",
         R"("invalid args `documents` for command `set_document_watches`: missing field `id`")"},
        {R"({"generation":1,"documents":[{"id":7,"path":"/a"}]})",
         R"("invalid args `documents` for command `set_document_watches`: invalid type: integer `7`, expected a string")"},
    };
    for (const Case& c : cases) {
        const Answer answer = shell.call(c.args);
        EXPECT_EQ(answer.ok, c.answer == "null") << c.args;
        if (c.answer.ends_with(": ")) {
            EXPECT_TRUE(answer.json.starts_with(c.answer)) << c.args << " -> " << answer.json;
        } else {
            EXPECT_EQ(answer.json, c.answer) << c.args;
        }
    }
}

TEST(SetDocumentWatches, FailuresArePlainStrings) {
    Shell shell;
    const Answer relative = shell.call(R"({"generation":1,"documents":[{"id":"d","path":"d.txt"}]})");
    EXPECT_FALSE(relative.ok);
    EXPECT_EQ(relative.json, R"("Document watch needs an absolute path")");

    const Answer missing = shell.call(R"({"generation":2,"documents":[{"id":"d","path":")" + shell.path("no/d.txt") + R"("}]})");
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.json, R"("Could not watch (No such file or directory (os error 2)): )" + shell.path("no") + R"(")");

    shell.app.fail_blocking = "the pool is shut down";
    EXPECT_EQ(shell.call(R"({"generation":3,"documents":[]})").json, R"("Host task failed: the pool is shut down")");

    Shell without_watcher(false);
    const Answer unmanaged = without_watcher.call(R"({"generation":1,"documents":[]})");
    EXPECT_FALSE(unmanaged.ok);
    EXPECT_EQ(unmanaged.json, R"("state not managed for field `watcher` on command `set_document_watches`")");
}

TEST(SetDocumentWatches, ReportsGoToTheCallingWindowOnly) {
    Shell shell;
    shell.lease("workspace-2", 4, "doc-7", "a.txt");
    write_file(shell.path("a.txt"));
    const auto event = shell.app.wait_for_payload("doc-7");
    ASSERT_TRUE(event);
    EXPECT_EQ(event->event, "document-file-changed");
    EXPECT_EQ(event->target, "workspace-2");
    EXPECT_EQ(event->payload,
              R"({"owner":"workspace-2","generation":4,"id":"doc-7","path":")" + shell.path("a.txt") + R"("})");
}

TEST(SetDocumentWatches, ADestroyedWindowsLateRequestsAreIgnored) {
    Shell shell;
    shell.lease("workspace-41", 1, "early", "a.txt");
    on_window_destroyed(shell.shell, "workspace-41");
    shell.lease("workspace-41", 100, "late", "a.txt");  // answers null, changes nothing
    shell.lease("workspace-2", 1, "marker", "marker.txt");

    write_file(shell.path("a.txt"));
    write_file(shell.path("marker.txt"));
    ASSERT_TRUE(shell.app.wait_for_payload("marker"));
    for (const testing::EmittedEvent& event : shell.app.emitted_events())
        EXPECT_EQ(event.target, "workspace-2") << event.payload;
}

TEST(SetDocumentWatches, ADestroyedWindowsLabelTakesOnlyTheLargestGeneration) {
    Shell shell;
    on_window_destroyed(shell.shell, "workspace-42");
    shell.lease("workspace-42", 18446744073709551614u, "late", "a.txt");  // answers null, changes nothing
    shell.lease("workspace-2", 1, "marker", "marker.txt");
    write_file(shell.path("a.txt"));
    write_file(shell.path("marker.txt"));
    ASSERT_TRUE(shell.app.wait_for_payload("marker"));
    for (const testing::EmittedEvent& event : shell.app.emitted_events())
        EXPECT_EQ(event.target, "workspace-2") << event.payload;

    shell.lease("workspace-42", 18446744073709551615u, "largest", "b.txt");
    write_file(shell.path("b.txt"));
    const auto event = shell.app.wait_for_payload(R"("id":"largest")");
    ASSERT_TRUE(event);
    EXPECT_EQ(event->payload, R"({"owner":"workspace-42","generation":18446744073709551615,"id":"largest","path":")" +
                                  shell.path("b.txt") + R"("})");
}

TEST(StartDocumentWatcher, AFailureIsTheWatchersTextAndLeavesNothingManaged) {
    Shell shell(false);
    Status<std::string> started = Ok{};
    {
        platform::testing::NoFreeDescriptors exhausted;
        started = start_document_watcher(shell.shell);
    }
    ASSERT_FALSE(started);
    EXPECT_EQ(started.error(), platform::watch::watch_error_from_errno(EMFILE, "").text());
    // No half-made watcher is left for the commands to find.
    EXPECT_EQ(shell.call(R"({"generation":1,"documents":[]})").json,
              R"("state not managed for field `watcher` on command `set_document_watches`")");
}

TEST(DocumentWatchFailureLines, GoToStandardErrorAsOneLine) {
    Shell shell;
    // Another window's document lies in a folder that cannot be watched: every rebuild, the
    // release of "main" included, fails with that folder's text.
    EXPECT_FALSE(shell.call(R"({"generation":1,"documents":[{"id":"x","path":")" + shell.path("gone/x.txt") + R"("}]})",
                            "workspace-2")
                     .ok);
    ::testing::internal::CaptureStderr();
    release_document_watches(shell.shell, "main");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Could not release document watches: Could not watch (No such file or directory (os error 2)): " +
                  shell.path("gone") + "\n");

    ::testing::internal::CaptureStderr();
    publish_document_change(shell.app, {"main", "d", "/tmp/\xff.txt", 1});
    shell.app.emit_failure = "the window is gone";
    publish_document_change(shell.app, {"main", "d", "/tmp/d.txt", 1});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Could not publish document change: path contains invalid UTF-8 characters\n"
              "Could not publish document change: the window is gone\n");
}

}  // namespace
}  // namespace ombly::desktop
