// The GTK 3 + WebKitGTK 4.1 backend of the application framework.
#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <atomic>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "json/value.h"
#include "json/reader.h"
#include "json/writer.h"
#include "platform/gui/application.h"
#include "platform/gui/bridge_script.h"
#include "platform/gui/opener.h"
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

GdkRGBA to_gdk(Rgba c) { return GdkRGBA{c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0}; }

class GtkApp;

struct WindowEntry {
    GtkApp* app = nullptr;
    std::string label;
    std::string origin;  // pages of this origin stay in the window; others open outside
    GtkWidget* window = nullptr;
    WebKitWebView* view = nullptr;
    GtkCssProvider* css = nullptr;
    Theme theme = Theme::System;
    // Remembered geometry and state, kept current by the window's events.
    int x = 0, y = 0, width = 0, height = 0;
    bool maximized = false, fullscreen = false, visible = true, placed = false;
};

struct SavedState {
    int x = 0, y = 0, width = 0, height = 0;
    bool maximized = false, visible = true, fullscreen = false, has_position = false;
};

class GtkApp final : public Application {
public:
    explicit GtkApp(AppOptions options)
        : options_(std::move(options)), tasks_("ombly-async", 4), blocking_("ombly-blocking", 8) {
        main_thread_ = std::this_thread::get_id();
        if (!options_.webview_data_dir.empty()) {
            WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
                "base-data-directory", options_.webview_data_dir.c_str(), "base-cache-directory",
                options_.webview_cache_dir.empty() ? nullptr : options_.webview_cache_dir.c_str(), nullptr);
            context_ = webkit_web_context_new_with_website_data_manager(data);
            g_object_unref(data);
        } else {
            context_ = webkit_web_context_new();
        }
        WebKitSecurityManager* security = webkit_web_context_get_security_manager(context_);
        webkit_security_manager_register_uri_scheme_as_secure(security, options_.app_scheme.c_str());
        webkit_security_manager_register_uri_scheme_as_cors_enabled(security, options_.app_scheme.c_str());
        webkit_web_context_register_uri_scheme(context_, options_.app_scheme.c_str(), &GtkApp::serve_app_asset, this,
                                               nullptr);
        load_window_state();
        g_signal_connect(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), "owner-change",
                         G_CALLBACK(+[](GtkClipboard*, GdkEvent*, gpointer data) {
                             static_cast<GtkApp*>(data)->clipboard_sequence_.fetch_add(1);
                         }),
                         this);
    }

    ~GtkApp() override {
        tasks_.shutdown();
        blocking_.shutdown();
        if (context_) g_object_unref(context_);
    }

    // ---- assembly ----
    void set_command_handler(std::function<bool(Invocation&)> handler) override { handler_ = std::move(handler); }
    void set_command_gate(std::shared_ptr<const CommandGate> gate) override { gate_ = std::move(gate); }
    void register_plugin_command(const std::string& key, PluginHandler handler) override {
        plugins_[key] = std::move(handler);
    }
    void set_window_destroyed_handler(std::function<void(const std::string&)> handler) override {
        destroyed_ = std::move(handler);
    }
    void register_scheme(const std::string& scheme, SchemeHandler handler) override {
        auto owned = std::make_unique<SchemeEntry>(SchemeEntry{this, std::move(handler)});
        WebKitSecurityManager* security = webkit_web_context_get_security_manager(context_);
        webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
        webkit_web_context_register_uri_scheme(context_, scheme.c_str(), &GtkApp::serve_scheme, owned.get(), nullptr);
        schemes_.push_back(std::move(owned));
    }

    void add_page_script(const std::string& script) override { page_scripts_.push_back(script); }
    void show_message_now(const std::string& title, const std::string& message) override {
        GtkWidget* dialog =
            gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_INFO, GTK_BUTTONS_OK, "%s", message.c_str());
        gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
        gtk_dialog_run(GTK_DIALOG(dialog));
        gtk_widget_destroy(dialog);
    }

    // ---- windows ----
    GuiStatus create_window(const WindowOptions& definition) override {
        return on_main<GuiStatus>([&]() -> GuiStatus { return create_window_now(definition); });
    }
    bool has_window(const std::string& label) const override {
        std::lock_guard lock(labels_mutex_);
        return labels_.count(label) != 0;
    }
    std::vector<std::string> window_labels() const override {
        std::lock_guard lock(labels_mutex_);
        return {labels_.begin(), labels_.end()};
    }
    GuiStatus set_title(const std::string& label, const std::string& title) override {
        return with_window(label, [&](WindowEntry& w) { gtk_window_set_title(GTK_WINDOW(w.window), title.c_str()); });
    }
    GuiStatus show(const std::string& label) override {
        return with_window(label, [](WindowEntry& w) { gtk_widget_show_all(w.window); });
    }
    GuiStatus unminimize(const std::string& label) override {
        return with_window(label, [](WindowEntry& w) { gtk_window_deiconify(GTK_WINDOW(w.window)); });
    }
    GuiStatus focus(const std::string& label) override {
        return with_window(label, [](WindowEntry& w) { gtk_window_present(GTK_WINDOW(w.window)); });
    }
    GuiStatus close(const std::string& label) override {
        return with_window(label, [](WindowEntry& w) { gtk_window_close(GTK_WINDOW(w.window)); });
    }
    GuiStatus set_theme(const std::string& label, Theme theme) override {
        return with_window(label, [&](WindowEntry& w) {
            w.theme = theme;
            // GTK 3 has one preference per process; the last window to choose sets it.
            if (theme != Theme::System)
                g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme",
                             theme == Theme::Dark ? TRUE : FALSE, nullptr);
        });
    }
    std::optional<Theme> theme(const std::string& label) const override {
        return const_cast<GtkApp*>(this)->on_main<std::optional<Theme>>([&]() -> std::optional<Theme> {
            auto it = windows_.find(label);
            if (it == windows_.end()) return std::nullopt;
            if (it->second->theme != Theme::System) return it->second->theme;
            gboolean dark = FALSE;
            gchar* name = nullptr;
            g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &dark, "gtk-theme-name",
                         &name, nullptr);
            const bool named_dark = name != nullptr && g_strrstr(name, "dark") != nullptr;
            g_free(name);
            return (dark || named_dark) ? Theme::Dark : Theme::Light;
        });
    }
    GuiStatus set_window_background(const std::string& label, Rgba c) override {
        return with_window(label, [&](WindowEntry& w) { apply_window_background(w, c); });
    }
    GuiStatus set_webview_background(const std::string& label, Rgba c) override {
        return with_window(label, [&](WindowEntry& w) {
            GdkRGBA rgba = to_gdk(c);
            webkit_web_view_set_background_color(w.view, &rgba);
        });
    }
    GuiStatus set_icon(const std::string& label, const std::vector<std::uint8_t>& rgba, int width,
                       int height) override {
        if (rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
            return fail(Error("icon pixels do not match its size"));
        return with_window(label, [&](WindowEntry& w) {
            GBytes* bytes = g_bytes_new(rgba.data(), rgba.size());
            GdkPixbuf* icon = gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, width, height, width * 4);
            g_bytes_unref(bytes);
            gtk_window_set_icon(GTK_WINDOW(w.window), icon);
            g_object_unref(icon);
        });
    }
    GuiStatus evaluate_script(const std::string& label, const std::string& script) override {
        return with_window(label, [&](WindowEntry& w) {
            webkit_web_view_evaluate_javascript(w.view, script.c_str(), static_cast<gssize>(script.size()), nullptr,
                                                nullptr, nullptr, nullptr, nullptr);
        });
    }

    // ---- dialogs and clipboard ----
    void show_file_dialog(const std::string& label, FileDialogOptions options,
                          std::function<void(std::optional<std::vector<std::string>>)> done) override {
        post_to_main([this, label, options = std::move(options), done = std::move(done)] {
            auto it = windows_.find(label);
            GtkWindow* parent = it == windows_.end() ? nullptr : GTK_WINDOW(it->second->window);
            const GtkFileChooserAction action = options.save        ? GTK_FILE_CHOOSER_ACTION_SAVE
                                                : options.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                                                    : GTK_FILE_CHOOSER_ACTION_OPEN;
            GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
                options.title.empty() ? nullptr : options.title.c_str(), parent, action, nullptr, nullptr);
            gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(dialog), options.multiple && !options.save);
            if (options.default_path)
                gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog), options.default_path->c_str());
            std::optional<std::vector<std::string>> chosen;
            if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
                chosen.emplace();
                GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
                for (GSList* f = files; f; f = f->next) {
                    chosen->emplace_back(static_cast<char*>(f->data));
                    g_free(f->data);
                }
                g_slist_free(files);
            }
            g_object_unref(dialog);
            done(std::move(chosen));
        });
    }
    void show_message(const std::string& label, const std::string& title, const std::string& message, bool question,
                      std::function<void(bool)> done) override {
        post_to_main([this, label, title, message, question, done = std::move(done)] {
            auto it = windows_.find(label);
            GtkWindow* parent = it == windows_.end() ? nullptr : GTK_WINDOW(it->second->window);
            GtkWidget* dialog =
                gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, question ? GTK_MESSAGE_QUESTION : GTK_MESSAGE_INFO,
                                       question ? GTK_BUTTONS_OK_CANCEL : GTK_BUTTONS_OK, "%s", message.c_str());
            gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
            const gint response = gtk_dialog_run(GTK_DIALOG(dialog));
            gtk_widget_destroy(dialog);
            done(response == GTK_RESPONSE_OK);
        });
    }
    void popup_menu(const std::string& label, std::vector<MenuItem> items,
                    std::function<void(const std::string&)> chosen) override {
        post_to_main([this, label, items = std::move(items), chosen = std::move(chosen)] {
            auto it = windows_.find(label);
            if (it == windows_.end()) return;
            GtkWidget* menu = gtk_menu_new();
            auto* callback = new std::function<void(const std::string&)>(chosen);  // owned by the menu
            g_object_set_data_full(G_OBJECT(menu), "ombly-chosen", callback,
                                   [](gpointer p) { delete static_cast<std::function<void(const std::string&)>*>(p); });
            for (const MenuItem& item : items) {
                GtkWidget* entry = gtk_menu_item_new_with_label(item.text.c_str());
                gtk_widget_set_sensitive(entry, item.enabled);
                g_object_set_data_full(G_OBJECT(entry), "ombly-id", g_strdup(item.id.c_str()), g_free);
                g_signal_connect(entry, "activate", G_CALLBACK(+[](GtkMenuItem* activated, gpointer data) {
                                     auto* done = static_cast<std::function<void(const std::string&)>*>(data);
                                     (*done)(static_cast<const char*>(g_object_get_data(G_OBJECT(activated), "ombly-id")));
                                 }),
                                 callback);
                gtk_menu_shell_append(GTK_MENU_SHELL(menu), entry);
            }
            gtk_widget_show_all(menu);
            gtk_menu_attach_to_widget(GTK_MENU(menu), it->second->window, nullptr);
            g_signal_connect(menu, "deactivate", G_CALLBACK(+[](GtkMenuShell* shell, gpointer) {
                                 // Destroyed once the activation has been delivered.
                                 g_idle_add(+[](gpointer m) -> gboolean {
                                     gtk_widget_destroy(GTK_WIDGET(m));
                                     return G_SOURCE_REMOVE;
                                 }, shell);
                             }),
                             nullptr);
            // Invoked from a page, there is no triggering event: place the menu at the pointer.
            GdkWindow* surface = gtk_widget_get_window(it->second->window);
            GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(surface)));
            int x = 0, y = 0;
            gdk_window_get_device_position(surface, pointer, &x, &y, nullptr);
            const GdkRectangle at{x, y, 1, 1};
            gtk_menu_popup_at_rect(GTK_MENU(menu), surface, &at, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, nullptr);
        });
    }
    void set_clipboard_text(const std::string& text) override {
        on_main<int>([&] {
            gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), text.c_str(),
                                   static_cast<gint>(text.size()));
            return 0;
        });
    }
    std::optional<std::string> clipboard_text() override {
        return on_main<std::optional<std::string>>([]() -> std::optional<std::string> {
            gchar* text = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
            if (!text) return std::nullopt;
            std::string out = text;
            g_free(text);
            return out;
        });
    }
    std::uint32_t clipboard_sequence() const override { return clipboard_sequence_.load(); }
    GuiStatus start_dragging(const std::string& label) override {
        return with_window(label, [](WindowEntry& w) {
            GdkDisplay* display = gtk_widget_get_display(w.window);
            GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
            int x = 0, y = 0;
            gdk_device_get_position(pointer, nullptr, &x, &y);
            gtk_window_begin_move_drag(GTK_WINDOW(w.window), 1, x, y, GDK_CURRENT_TIME);
        });
    }
    GuiStatus minimize(const std::string& label) override {
        return with_window(label, [](WindowEntry& w) { gtk_window_iconify(GTK_WINDOW(w.window)); });
    }
    GuiStatus toggle_maximize(const std::string& label) override {
        return with_window(label, [](WindowEntry& w) {
            if (gtk_window_is_maximized(GTK_WINDOW(w.window)))
                gtk_window_unmaximize(GTK_WINDOW(w.window));
            else
                gtk_window_maximize(GTK_WINDOW(w.window));
        });
    }
    std::optional<std::string> title(const std::string& label) const override {
        return const_cast<GtkApp*>(this)->on_main<std::optional<std::string>>([&]() -> std::optional<std::string> {
            auto it = windows_.find(label);
            if (it == windows_.end()) return std::nullopt;
            const gchar* text = gtk_window_get_title(GTK_WINDOW(it->second->window));
            return std::string(text ? text : "");
        });
    }
    void call_script(const std::string& label, const std::string& body,
                     std::function<void(Result<std::string, Error>)> done) override {
        post_to_main([this, label, body, done = std::move(done)]() mutable {
            auto it = windows_.find(label);
            if (it == windows_.end()) return done(fail(Error("window not found")));
            auto* boxed = new std::function<void(Result<std::string, Error>)>(std::move(done));
            webkit_web_view_call_async_javascript_function(
                it->second->view, body.c_str(), static_cast<gssize>(body.size()), nullptr, nullptr, nullptr, nullptr,
                +[](GObject* source, GAsyncResult* result, gpointer data) {
                    std::unique_ptr<std::function<void(Result<std::string, Error>)>> callback(
                        static_cast<std::function<void(Result<std::string, Error>)>*>(data));
                    GError* error = nullptr;
                    JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source),
                                                                                             result, &error);
                    if (!value) {
                        std::string message = error ? error->message : "script failed";
                        if (error) g_error_free(error);
                        return (*callback)(fail(Error(message)));
                    }
                    gchar* json_text = jsc_value_to_json(value, 0);
                    std::string out = json_text ? json_text : "null";
                    g_free(json_text);
                    g_object_unref(value);
                    (*callback)(std::move(out));
                },
                boxed);
        });
    }
    void every(unsigned interval_ms, std::function<bool()> work) override {
        auto* boxed = new std::function<bool()>(std::move(work));
        g_timeout_add_full(
            G_PRIORITY_DEFAULT, interval_ms,
            [](gpointer data) -> gboolean {
                return (*static_cast<std::function<bool()>*>(data))() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
            },
            boxed, [](gpointer data) { delete static_cast<std::function<bool()>*>(data); });
    }
    void save_window_state() override {
        on_main<int>([this] {
            for (auto& [label, entry] : windows_) remember(*entry);
            write_window_state();
            return 0;
        });
    }

    // ---- events ----
    GuiStatus emit(const std::string& event, const std::string& payload_json,
                   const std::optional<std::string>& target) override {
        std::vector<std::string> receivers;
        {
            std::lock_guard lock(listeners_mutex_);
            for (const auto& [webview, events] : listeners_)
                if (events.count(event) && (!target || *target == webview)) receivers.push_back(webview);
        }
        const std::string script =
            "window.__OMBLY__&&window.__OMBLY__.__deliver(" + json_string(event) + "," + payload_json + ");";
        for (const std::string& label : receivers) post_to_main([this, label, script] { evaluate_now(label, script); });
        return Ok{};
    }
    void add_listener(const std::string& webview, const std::string& event) override {
        std::lock_guard lock(listeners_mutex_);
        listeners_[webview].insert(event);
    }
    void remove_listener(const std::string& webview, const std::string& event) override {
        std::lock_guard lock(listeners_mutex_);
        auto it = listeners_.find(webview);
        if (it != listeners_.end()) it->second.erase(event);
    }

    // ---- threads ----
    void post_to_main(std::function<void()> work) override {
        auto* boxed = new std::function<void()>(std::move(work));  // owned by the idle source
        g_main_context_invoke_full(
            nullptr, G_PRIORITY_DEFAULT,
            [](gpointer data) -> gboolean {
                (*static_cast<std::function<void()>*>(data))();
                return G_SOURCE_REMOVE;
            },
            boxed, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
    }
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
        for (auto& [label, entry] : windows_) remember(*entry);
        write_window_state();
        if (on_event_) on_event_(RunEvent::Exit);
        tasks_.shutdown();
        blocking_.shutdown();
        return exit_code_;
    }
    void exit(int code) override {
        post_to_main([this, code] {
            exit_code_ = code;
            exit_requested_ = true;
            if (gtk_main_level() > 0) gtk_main_quit();
        });
    }

private:
    struct SchemeEntry {
        GtkApp* app;
        SchemeHandler handler;
    };

    template <typename T>
    T on_main(std::function<T()> work) {
        if (std::this_thread::get_id() == main_thread_) return work();
        auto result = std::make_shared<std::promise<T>>();
        auto future = result->get_future();
        post_to_main([result, work = std::move(work)] { result->set_value(work()); });
        return future.get();
    }

    GuiStatus with_window(const std::string& label, std::function<void(WindowEntry&)> work) {
        return on_main<GuiStatus>([&]() -> GuiStatus {
            auto it = windows_.find(label);
            if (it == windows_.end()) return fail(Error("window not found"));
            work(*it->second);
            return Ok{};
        });
    }

    void remember(const WindowEntry& w) {
        if (w.width <= 0 || w.height <= 0) return;
        SavedState& state = saved_[w.label];
        state.maximized = w.maximized;
        state.fullscreen = w.fullscreen;
        state.visible = w.visible;
        if (!w.maximized && !w.fullscreen) {
            state.width = w.width;
            state.height = w.height;
            state.x = w.x;
            state.y = w.y;
            state.has_position = w.placed;
        }
    }

    void load_window_state() {
        if (options_.window_state_file.empty()) return;
        std::ifstream in(options_.window_state_file, std::ios::binary);
        if (!in) return;
        std::stringstream text;
        text << in.rdbuf();
        auto parsed = json::parse(text.str());
        if (!parsed || !parsed->is_object()) return;
        for (const json::Member& member : parsed->as_object()) {
            const json::Value& v = member.value;
            auto number = [&](const char* key) {
                const json::Value* n = v.find(key);
                return n && n->is_integer() ? static_cast<int>(n->kind() == json::Kind::Int ? n->as_int() : n->as_uint()) : 0;
            };
            auto flag = [&](const char* key, bool fallback) {
                const json::Value* b = v.find(key);
                return b && b->is_bool() ? b->as_bool() : fallback;
            };
            SavedState state;
            state.width = number("width");
            state.height = number("height");
            state.x = number("x");
            state.y = number("y");
            state.has_position = v.find("x") != nullptr;
            state.maximized = flag("maximized", false);
            state.visible = flag("visible", true);
            state.fullscreen = flag("fullscreen", false);
            if (state.width > 0 && state.height > 0) saved_[member.key] = state;
        }
    }

    void write_window_state() {
        if (options_.window_state_file.empty() || saved_.empty()) return;
        json::Object root;
        for (const auto& [label, state] : saved_) {
            json::Object entry;
            entry.append_new("width", state.width);
            entry.append_new("height", state.height);
            if (state.has_position) {
                entry.append_new("x", state.x);
                entry.append_new("y", state.y);
            }
            entry.append_new("maximized", state.maximized);
            entry.append_new("visible", state.visible);
            entry.append_new("fullscreen", state.fullscreen);
            root.append_new(label, json::Value(std::move(entry)));
        }
        auto text = json::write(json::Value(std::move(root)));
        if (!text) return;
        const std::string staging = options_.window_state_file + ".tmp";
        g_autofree gchar* folder = g_path_get_dirname(staging.c_str());
        g_mkdir_with_parents(folder, 0700);
        {
            std::ofstream out(staging, std::ios::binary | std::ios::trunc);
            out << *text;
            if (!out) return;
        }
        std::rename(staging.c_str(), options_.window_state_file.c_str());
    }

    static gboolean on_configure(GtkWidget* widget, GdkEvent*, gpointer data) {
        auto* w = static_cast<WindowEntry*>(data);
        gtk_window_get_size(GTK_WINDOW(widget), &w->width, &w->height);
        gtk_window_get_position(GTK_WINDOW(widget), &w->x, &w->y);
        w->placed = true;
        return FALSE;
    }

    static gboolean on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer data) {
        auto* w = static_cast<WindowEntry*>(data);
        w->maximized = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
        w->fullscreen = (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
        w->visible = (event->new_window_state & GDK_WINDOW_STATE_WITHDRAWN) == 0;
        return FALSE;
    }

    void evaluate_now(const std::string& label, const std::string& script) {
        auto it = windows_.find(label);
        if (it == windows_.end()) return;
        webkit_web_view_evaluate_javascript(it->second->view, script.c_str(), static_cast<gssize>(script.size()),
                                            nullptr, nullptr, nullptr, nullptr, nullptr);
    }

    std::string resolve_url(const std::string& url) const {
        if (url.find("://") != std::string::npos) return url;
        std::string path = url;
        while (!path.empty() && path.front() == '/') path.erase(0, 1);
        return options_.app_scheme + "://localhost/" + path;
    }

    static std::string origin_of(const std::string& url) {
        const auto scheme_end = url.find("://");
        if (scheme_end == std::string::npos) return url;
        const auto path_start = url.find('/', scheme_end + 3);
        return url.substr(0, path_start) + "/";
    }

    void apply_window_background(WindowEntry& w, Rgba c) {
        char css[96];
        std::snprintf(css, sizeof css, "window { background-color: #%02x%02x%02x; }", c.red, c.green, c.blue);
        gtk_css_provider_load_from_data(w.css, css, -1, nullptr);
    }

    GuiStatus create_window_now(const WindowOptions& definition) {
        if (windows_.count(definition.label)) return fail(Error("a window with label `" + definition.label + "` already exists"));
        auto entry = std::make_unique<WindowEntry>();
        entry->app = this;
        entry->label = definition.label;
        const std::string url = resolve_url(definition.url);
        entry->origin = origin_of(url);

        WebKitUserContentManager* content = webkit_user_content_manager_new();
        WebKitUserScript* script = webkit_user_script_new(
            std::string(bridge_script()).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
            WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(content, script);
        webkit_user_script_unref(script);
        for (const std::string& extra : page_scripts_) {
            WebKitUserScript* page = webkit_user_script_new(extra.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                            WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
            webkit_user_content_manager_add_script(content, page);
            webkit_user_script_unref(page);
        }
        webkit_user_content_manager_register_script_message_handler_with_reply(content, "ombly", nullptr);
        g_signal_connect(content, "script-message-with-reply-received::ombly", G_CALLBACK(&GtkApp::on_message),
                         entry.get());

        entry->view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_,
                                                   "user-content-manager", content, nullptr));
        g_object_unref(content);  // the view holds it
        WebKitSettings* settings = webkit_web_view_get_settings(entry->view);
        webkit_settings_set_enable_developer_extras(settings, FALSE);
        webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
        g_signal_connect(entry->view, "decide-policy", G_CALLBACK(&GtkApp::on_decide_policy), entry.get());
        g_signal_connect(entry->view, "load-changed", G_CALLBACK(&GtkApp::on_load_changed), entry.get());

        entry->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        GtkWindow* window = GTK_WINDOW(entry->window);
        gtk_window_set_title(window, definition.title.c_str());
        gtk_window_set_default_size(window, static_cast<int>(definition.width), static_cast<int>(definition.height));
        if (definition.min_width || definition.min_height) {
            GdkGeometry hints{};
            hints.min_width = static_cast<int>(definition.min_width.value_or(0));
            hints.min_height = static_cast<int>(definition.min_height.value_or(0));
            gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
        }
        gtk_window_set_decorated(window, definition.decorations);
        gtk_window_set_resizable(window, definition.resizable);
        if (definition.center) gtk_window_set_position(window, GTK_WIN_POS_CENTER);
        entry->css = gtk_css_provider_new();
        gtk_style_context_add_provider(gtk_widget_get_style_context(entry->window), GTK_STYLE_PROVIDER(entry->css),
                                       GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        if (definition.background) {
            apply_window_background(*entry, *definition.background);
            GdkRGBA rgba = to_gdk(*definition.background);
            webkit_web_view_set_background_color(entry->view, &rgba);
        }
        gtk_container_add(GTK_CONTAINER(entry->window), GTK_WIDGET(entry->view));
        bool visible = definition.visible;
        if (auto saved = saved_.find(definition.label); saved != saved_.end()) {
            // Decorations always come from the definition, never from the saved state.
            const SavedState& state = saved->second;
            gtk_window_set_default_size(window, state.width, state.height);
            if (state.has_position) gtk_window_move(window, state.x, state.y);
            if (state.maximized) gtk_window_maximize(window);
            if (state.fullscreen) gtk_window_fullscreen(window);
            visible = visible && state.visible;
        }
        g_signal_connect(entry->window, "configure-event", G_CALLBACK(&GtkApp::on_configure), entry.get());
        g_signal_connect(entry->window, "window-state-event", G_CALLBACK(&GtkApp::on_window_state), entry.get());
        g_signal_connect(entry->window, "destroy", G_CALLBACK(&GtkApp::on_destroy), entry.get());

        WindowEntry* raw = entry.get();
        windows_.emplace(definition.label, std::move(entry));
        {
            std::lock_guard lock(labels_mutex_);
            labels_.insert(definition.label);
        }
        webkit_web_view_load_uri(raw->view, url.c_str());
        if (visible) gtk_widget_show_all(raw->window);
        return Ok{};
    }

    // A message from a page: {"cmd": name, "args": object}. The caller is the window that
    // holds the webview; nothing in the message can name another.
    static gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                               gpointer data) {
        auto* entry = static_cast<WindowEntry*>(data);
        GtkApp* app = entry->app;
        webkit_script_message_reply_ref(reply);
        JSCContext* js = jsc_value_get_context(value);
        g_object_ref(js);
        Responder responder([app, reply, js](bool ok, std::string payload) {
            std::string text = std::string(ok ? "{\"ok\":true,\"value\":" : "{\"ok\":false,\"error\":") + payload + "}";
            app->post_to_main([reply, js, text = std::move(text)] {
                JSCValue* answer = jsc_value_new_string(js, text.c_str());
                webkit_script_message_reply_return_value(reply, answer);
                g_object_unref(answer);
                webkit_script_message_reply_unref(reply);
                g_object_unref(js);
            });
        });

        Invocation invocation;
        invocation.responder = responder;
        invocation.caller.window_label = entry->label;
        invocation.caller.webview_label = entry->label;
        const gchar* uri = webkit_web_view_get_uri(entry->view);
        invocation.caller.page_url = uri ? uri : "";
        invocation.caller.app_origin = invocation.caller.page_url.rfind(app->options_.app_scheme + "://localhost/", 0) == 0;
        invocation.caller.top_frame = true;  // app pages forbid frames (frame-src 'none')
        const std::string webview = entry->label;
        invocation.channel_sender = [app, webview](const std::string& id, std::string message) {
            const std::string script =
                "window.__OMBLY__&&window.__OMBLY__.__channel(" + json_string(id) + "," + message + ");";
            app->post_to_main([app, webview, script] { app->evaluate_now(webview, script); });
        };

        gchar* raw = jsc_value_is_string(value) ? jsc_value_to_string(value) : nullptr;
        std::string text = raw ? raw : "";
        g_free(raw);
        auto parsed = json::parse(text);
        const json::Value* command = parsed ? parsed->find("cmd") : nullptr;
        if (!command || !command->is_string()) {
            responder.reject_message("invalid invocation");
            return TRUE;
        }
        invocation.command = command->as_string();
        const json::Value* args = parsed->find("args");
        invocation.args = (args && args->is_object()) ? *args : json::Value(json::Object{});
        app->dispatch(invocation);
        return TRUE;
    }

    void dispatch(Invocation& invocation) {
        const std::string& name = invocation.command;
        if (name.rfind("plugin:", 0) == 0) {
            if (!gate_ || !gate_->allows(name, invocation.caller)) {
                invocation.responder.reject_message("Command " + name + " not allowed by ACL");
                return;
            }
            auto it = plugins_.find(name);
            if (it == plugins_.end()) {
                invocation.responder.reject_message("Command " + name + " not found");
                return;
            }
            it->second(invocation);
            return;
        }
        if (!handler_ || !handler_(invocation)) invocation.responder.reject_message("Command " + name + " not found");
    }

    static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                     gpointer data) {
        auto* entry = static_cast<WindowEntry*>(data);
        if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
            type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
            return FALSE;
        WebKitNavigationAction* action =
            webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        WebKitURIRequest* request = webkit_navigation_action_get_request(action);
        const std::string uri = webkit_uri_request_get_uri(request);
        const bool same_origin = uri.rfind(entry->origin, 0) == 0;
        if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && same_origin) return FALSE;
        // Anything else leaves the window: web links open in the user's browser.
        webkit_policy_decision_ignore(decision);
        if (uri.rfind("https://", 0) == 0 || uri.rfind("http://", 0) == 0 || uri.rfind("mailto:", 0) == 0)
            (void)open_url(uri);
        return TRUE;
    }

    static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
        auto* entry = static_cast<WindowEntry*>(data);
        if (event != WEBKIT_LOAD_STARTED) return;
        // A new document has no listeners yet.
        std::lock_guard lock(entry->app->listeners_mutex_);
        entry->app->listeners_.erase(entry->label);
    }

    static void on_destroy(GtkWidget*, gpointer data) {
        auto* entry = static_cast<WindowEntry*>(data);
        GtkApp* app = entry->app;
        const std::string label = entry->label;
        {
            std::lock_guard lock(app->listeners_mutex_);
            app->listeners_.erase(label);
        }
        {
            std::lock_guard lock(app->labels_mutex_);
            app->labels_.erase(label);
        }
        // No message of the gone page may reach this entry any more.
        g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(entry->view), entry);
        g_signal_handlers_disconnect_by_data(entry->view, entry);
        app->remember(*entry);
        app->write_window_state();
        if (entry->css) g_object_unref(entry->css);
        auto node = app->windows_.extract(label);  // the entry dies at the end of this scope
        if (app->destroyed_) app->destroyed_(label);
        if (app->windows_.empty() && gtk_main_level() > 0) gtk_main_quit();
    }

    static void serve_app_asset(WebKitURISchemeRequest* request, gpointer data) {
        auto* app = static_cast<GtkApp*>(data);
        std::string path = webkit_uri_scheme_request_get_path(request);
        if (path.empty() || path == "/") path = "/index.html";
        const Asset* asset = app->options_.assets ? app->options_.assets->find(path) : nullptr;
        if (asset == nullptr) {
            GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "asset not found: %s", path.c_str());
            webkit_uri_scheme_request_finish_error(request, error);
            g_error_free(error);
            return;
        }
        auto body = decompress(*asset);
        if (!body) {
            GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_FAILED, "%s", body.error().c_str());
            webkit_uri_scheme_request_finish_error(request, error);
            g_error_free(error);
            return;
        }
        app->finish(request, std::move(*body), std::string(asset->mime_type), app->options_.content_security_policy);
    }

    static void serve_scheme(WebKitURISchemeRequest* request, gpointer data) {
        auto* entry = static_cast<SchemeEntry*>(data);
        auto answer = entry->handler(webkit_uri_scheme_request_get_uri(request));
        if (!answer) {
            GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "%s", answer.error().c_str());
            webkit_uri_scheme_request_finish_error(request, error);
            g_error_free(error);
            return;
        }
        entry->app->finish(request, std::move(answer->first), answer->second, "");
    }

    void finish(WebKitURISchemeRequest* request, std::string body, const std::string& mime, const std::string& csp) {
        const gsize size = body.size();
        auto* owned = new std::string(std::move(body));
        GBytes* bytes = g_bytes_new_with_free_func(owned->data(), owned->size(),
                                                   [](gpointer p) { delete static_cast<std::string*>(p); }, owned);
        GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
        g_bytes_unref(bytes);
        WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(size));
        webkit_uri_scheme_response_set_content_type(response, mime.c_str());
        SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
        soup_message_headers_append(headers, "Content-Type", mime.c_str());
        if (!csp.empty()) soup_message_headers_append(headers, "Content-Security-Policy", csp.c_str());
        soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
        webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
        webkit_uri_scheme_request_finish_with_response(request, response);
        g_object_unref(response);
        g_object_unref(stream);
    }

    AppOptions options_;
    platform::TaskPool tasks_;
    platform::TaskPool blocking_;
    std::thread::id main_thread_;
    WebKitWebContext* context_ = nullptr;
    std::function<bool(Invocation&)> handler_;
    std::shared_ptr<const CommandGate> gate_;
    std::map<std::string, PluginHandler> plugins_;
    std::function<void(const std::string&)> destroyed_;
    std::function<void(RunEvent)> on_event_;
    std::vector<std::unique_ptr<SchemeEntry>> schemes_;
    std::map<std::string, std::unique_ptr<WindowEntry>> windows_;  // main thread only
    mutable std::mutex labels_mutex_;
    std::set<std::string> labels_;
    std::mutex listeners_mutex_;
    std::map<std::string, std::set<std::string>> listeners_;
    std::map<std::string, SavedState> saved_;
    std::vector<std::string> page_scripts_;
    std::atomic<std::uint32_t> clipboard_sequence_{0};
    int exit_code_ = 0;
    bool exit_requested_ = false;
};

}  // namespace

Result<std::unique_ptr<Application>, Error> make_gtk_application(AppOptions options) {
    if (!gtk_init_check(nullptr, nullptr)) return fail(Error("cannot open a display"));
    return std::unique_ptr<Application>(std::make_unique<GtkApp>(std::move(options)));
}

}  // namespace ombly::gui
