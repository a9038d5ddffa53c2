// The set_document_watches command through the UI command surface, the publication of the
// watcher's reports to the owner window, and the release of a destroyed window's lease; on
// an application whose pools run work at once and whose events are recorded.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>

#include "document/document_watch_command.h"
#include "document/document_watcher_state.h"
#include "json/reader.h"
#include "platform/watch/watch_error.h"
#include "shell/teardown.h"

namespace ombly::desktop {
namespace {

namespace fs = std::filesystem;

struct Emitted {
    std::string event;
    std::string payload;
    std::optional<std::string> target;
};

// Runs pool work on the calling thread and records what is emitted; nothing else is used.
class RecordingApplication : public gui::Application {
public:
    std::optional<std::string> emit_failure;  // set: emit fails with this text
    bool pool_fails = false;                  // the blocking pool refuses the work

    gui::GuiStatus emit(const std::string& event, const std::string& payload,
                        const std::optional<std::string>& target) override {
        if (emit_failure) return fail(*emit_failure);
        {
            std::lock_guard lock(mutex_);
            emitted_.push_back({event, payload, target});
        }
        changed_.notify_all();
        return Ok{};
    }
    // Waits up to ten seconds for an event whose payload contains `text`.
    std::optional<Emitted> wait_for_payload(const std::string& text) {
        std::unique_lock lock(mutex_);
        std::optional<Emitted> found;
        changed_.wait_for(lock, std::chrono::seconds(10), [&] {
            for (const Emitted& e : emitted_)
                if (e.payload.find(text) != std::string::npos) found = e;
            return found.has_value();
        });
        return found;
    }
    std::vector<Emitted> emitted() {
        std::lock_guard lock(mutex_);
        return emitted_;
    }

    void spawn(std::function<void()> work) override { work(); }
    void post_to_main(std::function<void()> work) override { work(); }
    Result<Ok, gui::Error> run_blocking(std::function<void()> work) override {
        if (pool_fails) return fail(std::string("the pool is shut down"));
        work();
        return Ok{};
    }

    void set_command_handler(std::function<bool(gui::Invocation&)>) override {}
    void set_command_gate(std::shared_ptr<const gui::CommandGate>) override {}
    void register_plugin_command(const std::string&, gui::PluginHandler) override {}
    void set_window_destroyed_handler(std::function<void(const std::string&)>) override {}
    void register_scheme(const std::string&, SchemeHandler) override {}
    void add_page_script(const std::string&) override {}
    void show_message_now(const std::string&, const std::string&) override {}
    gui::GuiStatus create_window(const gui::WindowOptions&) override { return Ok{}; }
    bool has_window(const std::string&) const override { return false; }
    std::vector<std::string> window_labels() const override { return {}; }
    gui::GuiStatus set_title(const std::string&, const std::string&) override { return Ok{}; }
    gui::GuiStatus show(const std::string&) override { return Ok{}; }
    gui::GuiStatus unminimize(const std::string&) override { return Ok{}; }
    gui::GuiStatus focus(const std::string&) override { return Ok{}; }
    gui::GuiStatus close(const std::string&) override { return Ok{}; }
    gui::GuiStatus set_theme(const std::string&, gui::Theme) override { return Ok{}; }
    std::optional<gui::Theme> theme(const std::string&) const override { return std::nullopt; }
    gui::GuiStatus set_window_background(const std::string&, gui::Rgba) override { return Ok{}; }
    gui::GuiStatus set_webview_background(const std::string&, gui::Rgba) override { return Ok{}; }
    gui::GuiStatus set_icon(const std::string&, const std::vector<std::uint8_t>&, int, int) override { return Ok{}; }
    gui::GuiStatus evaluate_script(const std::string&, const std::string&) override { return Ok{}; }
    void show_file_dialog(const std::string&, gui::FileDialogOptions,
                          std::function<void(std::optional<std::vector<std::string>>)>) override {}
    void show_message(const std::string&, const std::string&, const std::string&, bool,
                      std::function<void(bool)>) override {}
    void popup_menu(const std::string&, std::vector<gui::MenuItem>, std::function<void(const std::string&)>) override {}
    void set_clipboard_text(const std::string&) override {}
    std::optional<std::string> clipboard_text() override { return std::nullopt; }
    std::uint32_t clipboard_sequence() const override { return 0; }
    gui::GuiStatus start_dragging(const std::string&) override { return Ok{}; }
    gui::GuiStatus minimize(const std::string&) override { return Ok{}; }
    gui::GuiStatus toggle_maximize(const std::string&) override { return Ok{}; }
    std::optional<std::string> title(const std::string&) const override { return std::nullopt; }
    void call_script(const std::string&, const std::string&, std::function<void(Result<std::string, gui::Error>)>) override {}
    void save_window_state() override {}
    void add_listener(const std::string&, const std::string&) override {}
    void remove_listener(const std::string&, const std::string&) override {}
    int run(std::function<void(gui::RunEvent)>) override { return 0; }
    void every(unsigned, std::function<bool()>) override {}
    void exit(int) override {}

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Emitted> emitted_;
};

struct Answer {
    bool ok = false;
    std::string json;
};

// The shell with the document watcher started, a command surface with the command, and a
// private real folder.
struct Shell {
    RecordingApplication app;
    ShellContext shell{app, {}, "app.ombly.test", {}};
    UiCommandSurface surface{shell};
    std::string folder;

    explicit Shell(bool with_watcher = true) {
        add_document_watch_command(surface);
        if (with_watcher) {
            EXPECT_TRUE(start_document_watcher(shell));
        }
        std::string pattern = (fs::temp_directory_path() / "ombly-document-watch-XXXXXX").string();
        folder = fs::canonical(::mkdtemp(pattern.data())).string();
    }
    ~Shell() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    std::string path(const std::string& name) const { return folder + "/" + name; }

    Answer call(const std::string& args_json, const std::string& window = "main") {
        Answer answer;
        gui::Invocation invocation;
        invocation.command = "set_document_watches";
        invocation.args = *json::parse(args_json);
        invocation.caller = gui::Caller{window, window, "ombly://localhost/index.html", true, true};
        invocation.responder = gui::Responder([&](bool ok, std::string text) { answer = {ok, std::move(text)}; });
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

    shell.app.pool_fails = true;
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
    for (const Emitted& event : shell.app.emitted()) EXPECT_EQ(event.target, "workspace-2") << event.payload;
}

TEST(SetDocumentWatches, ADestroyedWindowsLabelTakesOnlyTheLargestGeneration) {
    Shell shell;
    on_window_destroyed(shell.shell, "workspace-42");
    shell.lease("workspace-42", 18446744073709551614u, "late", "a.txt");  // answers null, changes nothing
    shell.lease("workspace-2", 1, "marker", "marker.txt");
    write_file(shell.path("a.txt"));
    write_file(shell.path("marker.txt"));
    ASSERT_TRUE(shell.app.wait_for_payload("marker"));
    for (const Emitted& event : shell.app.emitted()) EXPECT_EQ(event.target, "workspace-2") << event.payload;

    shell.lease("workspace-42", 18446744073709551615u, "largest", "b.txt");
    write_file(shell.path("b.txt"));
    const auto event = shell.app.wait_for_payload(R"("id":"largest")");
    ASSERT_TRUE(event);
    EXPECT_EQ(event->payload, R"({"owner":"workspace-42","generation":18446744073709551615,"id":"largest","path":")" +
                                  shell.path("b.txt") + R"("})");
}

// While it lives, the process can open no more file descriptors: the soft limit is lowered to
// the lowest free descriptor number.
class NoFreeDescriptors {
public:
    NoFreeDescriptors() {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        const int lowest_free = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        ::close(lowest_free);
        rlimit lowered = saved_;
        lowered.rlim_cur = static_cast<rlim_t>(lowest_free);
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~NoFreeDescriptors() { ::setrlimit(RLIMIT_NOFILE, &saved_); }
    NoFreeDescriptors(const NoFreeDescriptors&) = delete;
    NoFreeDescriptors& operator=(const NoFreeDescriptors&) = delete;

private:
    rlimit saved_{};
};

TEST(StartDocumentWatcher, AFailureIsTheWatchersTextAndLeavesNothingManaged) {
    Shell shell(false);
    Status<std::string> started = Ok{};
    {
        NoFreeDescriptors exhausted;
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
