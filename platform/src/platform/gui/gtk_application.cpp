// The GTK 3 + WebKitGTK 4.1 backend of the application framework: the application object
// puts together the pieces, each in its own file (the main thread, the URI schemes, the
// windows and their webviews, dialogs and menus, the clipboard, the page listeners and the
// command router), and owns the task pools and the run loop.
#include <gtk/gtk.h>

#include <future>
#include <memory>

#include "json/writer.h"
#include "platform/gui/application.h"
#include "platform/gui/command_router.h"
#include "platform/gui/gtk_clipboard.h"
#include "platform/gui/gtk_dialogs.h"
#include "platform/gui/gtk_main_thread.h"
#include "platform/gui/gtk_url_schemes.h"
#include "platform/gui/gtk_windows.h"
#include "platform/gui/page_listeners.h"
#include "platform/threads/task_pool.h"

namespace ombly::gui {

void Responder::reject_message(const std::string& message) const {
    std::string text;
    if (!json::append_string(text, message)) text = "\"invalid message\"";
    reject(std::move(text));
}

namespace {

std::string json_string(std::string_view text) {
    std::string out;
    if (!json::append_string(out, text)) out = "\"\"";
    return out;
}

class GtkApp final : public Application {
public:
    explicit GtkApp(AppOptions options)
        : options_(std::move(options)),
          tasks_("ombly-async", 4),
          blocking_("ombly-blocking", 8),
          schemes_(options_),
          windows_(WindowServices{options_, main_, router_, listeners_, schemes_.context(), page_scripts_}),
          dialogs_(main_, windows_),
          clipboard_(main_) {}

    ~GtkApp() override {
        tasks_.shutdown();
        blocking_.shutdown();
    }

    // ---- assembly ----
    void set_command_handler(std::function<bool(Invocation&)> handler) override { router_.set_handler(std::move(handler)); }
    void set_command_gate(std::shared_ptr<const CommandGate> gate) override { router_.set_gate(std::move(gate)); }
    void register_plugin_command(const std::string& key, PluginHandler handler) override {
        router_.add_plugin_command(key, std::move(handler));
    }
    void set_window_destroyed_handler(std::function<void(const std::string&)> handler) override {
        windows_.set_destroyed_handler(std::move(handler));
    }
    void register_scheme(const std::string& scheme, SchemeHandler handler) override {
        schemes_.register_scheme(scheme, std::move(handler));
    }
    void add_page_script(const std::string& script) override { page_scripts_.push_back(script); }
    void show_message_now(const std::string& title, const std::string& message) override {
        GtkDialogs::show_message_now(title, message);
    }

    // ---- windows ----
    GuiStatus create_window(const WindowOptions& definition) override { return windows_.create(definition); }
    bool has_window(const std::string& label) const override { return windows_.has(label); }
    std::vector<std::string> window_labels() const override { return windows_.labels(); }
    GuiStatus set_title(const std::string& label, const std::string& title) override {
        return windows_.set_title(label, title);
    }
    GuiStatus show(const std::string& label) override { return windows_.show(label); }
    GuiStatus unminimize(const std::string& label) override { return windows_.unminimize(label); }
    GuiStatus focus(const std::string& label) override { return windows_.focus(label); }
    GuiStatus close(const std::string& label) override { return windows_.close(label); }
    GuiStatus set_theme(const std::string& label, Theme theme) override { return windows_.set_theme(label, theme); }
    std::optional<Theme> theme(const std::string& label) const override { return windows_.theme(label); }
    GuiStatus set_window_background(const std::string& label, Rgba c) override {
        return windows_.set_window_background(label, c);
    }
    GuiStatus set_webview_background(const std::string& label, Rgba c) override {
        return windows_.set_webview_background(label, c);
    }
    GuiStatus set_icon(const std::string& label, const std::vector<std::uint8_t>& rgba, int width,
                       int height) override {
        return windows_.set_icon(label, rgba, width, height);
    }
    GuiStatus evaluate_script(const std::string& label, const std::string& script) override {
        return windows_.evaluate_script(label, script);
    }
    GuiStatus start_dragging(const std::string& label) override { return windows_.start_dragging(label); }
    GuiStatus minimize(const std::string& label) override { return windows_.minimize(label); }
    GuiStatus toggle_maximize(const std::string& label) override { return windows_.toggle_maximize(label); }
    std::optional<std::string> title(const std::string& label) const override { return windows_.title(label); }
    void call_script(const std::string& label, const std::string& body,
                     std::function<void(Result<std::string, Error>)> done) override {
        windows_.call_script(label, body, std::move(done));
    }
    void save_window_state() override {
        main_.run<int>([this] {
            windows_.save_state();
            return 0;
        });
    }

    // ---- dialogs, menus and clipboard ----
    void show_file_dialog(const std::string& label, FileDialogOptions options,
                          std::function<void(std::optional<std::vector<std::string>>)> done) override {
        dialogs_.show_file_dialog(label, std::move(options), std::move(done));
    }
    void show_message(const std::string& label, const std::string& title, const std::string& message, bool question,
                      std::function<void(bool)> done) override {
        dialogs_.show_message(label, title, message, question, std::move(done));
    }
    void popup_menu(const std::string& label, std::vector<MenuItem> items,
                    std::function<void(const std::string&)> chosen) override {
        dialogs_.popup_menu(label, std::move(items), std::move(chosen));
    }
    void set_clipboard_text(const std::string& text) override { clipboard_.set(text); }
    std::optional<std::string> clipboard_text() override { return clipboard_.get(); }
    std::uint32_t clipboard_sequence() const override { return clipboard_.sequence(); }

    // ---- events ----
    GuiStatus emit(const std::string& event, const std::string& payload_json,
                   const std::optional<std::string>& target) override {
        const std::string script =
            "window.__OMBLY__&&window.__OMBLY__.__deliver(" + json_string(event) + "," + payload_json + ");";
        for (const std::string& label : listeners_.receivers(event, target))
            main_.post([this, label, script] { windows_.evaluate_now(label, script); });
        return Ok{};
    }
    void add_listener(const std::string& webview, const std::string& event) override { listeners_.add(webview, event); }
    void remove_listener(const std::string& webview, const std::string& event) override {
        listeners_.remove(webview, event);
    }

    // ---- threads ----
    void post_to_main(std::function<void()> work) override { main_.post(std::move(work)); }
    void every(unsigned interval_ms, std::function<bool()> work) override { main_.every(interval_ms, std::move(work)); }
    void spawn(std::function<void()> work) override { (void)tasks_.submit(std::move(work)); }  // dropped at shutdown
    Result<Ok, Error> run_blocking(std::function<void()> work) override {
        auto done = std::make_shared<std::promise<std::optional<std::string>>>();
        auto future = done->get_future();
        const bool queued = blocking_.submit([work = std::move(work), done] {
            try {
                work();
                done->set_value(std::nullopt);
            } catch (const std::exception& error) {
                done->set_value(std::string("task panicked: ") + error.what());
            } catch (...) {
                done->set_value(std::string("task panicked"));
            }
        });
        if (!queued) return fail(Error("task cancelled"));  // the runtime is shutting down
        // Waits as long as the job runs: callers hand it references to their own locals, so
        // answering before it ends would leave it writing into memory that is gone. The pool
        // finishes every queued job before it stops, so the wait always ends.
        std::optional<std::string> failure;
        try {
            failure = future.get();
        } catch (const std::future_error&) {
            return fail(Error("task cancelled"));
        }
        if (failure) return fail(*failure);
        return Ok{};
    }

    // ---- run loop ----
    int run(std::function<void(RunEvent)> on_event) override {
        on_event_ = std::move(on_event);
        if (on_event_) on_event_(RunEvent::Ready);
        if (!windows_.empty() && !exit_requested_) gtk_main();
        windows_.save_state();
        if (on_event_) on_event_(RunEvent::Exit);
        tasks_.shutdown();
        blocking_.shutdown();
        return exit_code_;
    }
    void exit(int code) override {
        main_.post([this, code] {
            exit_code_ = code;
            exit_requested_ = true;
            if (gtk_main_level() > 0) gtk_main_quit();
        });
    }

private:
    AppOptions options_;
    GtkMainThread main_;
    platform::TaskPool tasks_;
    platform::TaskPool blocking_;
    CommandRouter router_;
    PageListeners listeners_;
    std::vector<std::string> page_scripts_;
    GtkUrlSchemes schemes_;
    GtkWindows windows_;
    GtkDialogs dialogs_;
    GtkClipboardText clipboard_;
    std::function<void(RunEvent)> on_event_;
    int exit_code_ = 0;
    bool exit_requested_ = false;
};

}  // namespace

Result<std::unique_ptr<Application>, Error> make_gtk_application(AppOptions options) {
    if (!gtk_init_check(nullptr, nullptr)) return fail(Error("cannot open a display"));
    return std::unique_ptr<Application>(std::make_unique<GtkApp>(std::move(options)));
}

}  // namespace ombly::gui
