// The desktop webview application framework as the shell sees it: windows with labels, one
// webview each, the UI command bridge, events, work on the main thread and on worker pools.
// A backend (GTK + WebKitGTK here) implements it; nothing in this header needs a toolkit.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "platform/gui/asset_table.h"
#include "platform/gui/invocation.h"

namespace ombly::gui {

struct Rgba {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

enum class Theme { Light, Dark, System };

// One window to create. `url` is an application asset path ("index.html") or an absolute URL.
struct WindowOptions {
    std::string label;
    std::string url;
    std::string title;
    double width = 800;
    double height = 600;
    std::optional<double> min_width;
    std::optional<double> min_height;
    bool center = true;
    bool decorations = true;
    bool resizable = true;
    bool visible = true;
    std::optional<Rgba> background;
};

// Where the application's own pages come from and how the framework greets them.
struct AppOptions {
    std::string identifier;                // "app.ombly.windows"
    std::string app_scheme = "ombly";      // ombly://localhost/...
    std::string plugin_scheme = "ombly-plugin";
    std::string content_security_policy;   // sent with every page served from the asset table
    std::shared_ptr<const AssetTable> assets;
    // Where window size, position, maximized, visibility and full-screen state are kept
    // (".window-state.json"); empty: not kept.
    std::string window_state_file;
    // Where the webviews keep their storage and caches; empty: the toolkit's default.
    std::string webview_data_dir;
    std::string webview_cache_dir;
};

struct MenuItem {
    std::string id;
    std::string text;
    bool enabled = true;
};

struct FileDialogOptions {
    bool directory = false;
    bool multiple = false;
    bool save = false;
    std::string title;
    std::optional<std::string> default_path;
};

using Error = std::string;
using GuiStatus = Status<Error>;

// Decides whether a window may call a plugin command ("plugin:window|close").
class CommandGate {
public:
    virtual ~CommandGate() = default;
    virtual bool allows(const std::string& command_key, const Caller& caller) const = 0;
};

// Answers invocations that the application's command handler did not take: the framework's
// own facility commands ("plugin:..."), reached only through the gate.
using PluginHandler = std::function<void(Invocation&)>;

// An application-level event of the run loop.
enum class RunEvent { Ready, ExitRequested, Exit };

class Application {
public:
    virtual ~Application() = default;

    // --- assembly, before run() ---
    // Handles every invocation first; answers false when the name is not its own.
    virtual void set_command_handler(std::function<bool(Invocation&)> handler) = 0;
    virtual void set_command_gate(std::shared_ptr<const CommandGate> gate) = 0;
    virtual void register_plugin_command(const std::string& command_key, PluginHandler handler) = 0;
    virtual void set_window_destroyed_handler(std::function<void(const std::string& label)> handler) = 0;
    // Serves `scheme://...` pages (plugin web pages); the handler gets the URI and answers bytes
    // or an error text.
    using SchemeHandler = std::function<Result<std::pair<std::string, std::string>, Error>(const std::string& uri)>;
    virtual void register_scheme(const std::string& scheme, SchemeHandler handler) = 0;

    // A script every page of webviews created from now on runs before its own scripts.
    virtual void add_page_script(const std::string& script) = 0;
    // Shows a message and waits until the user dismisses it (main thread, before run()).
    virtual void show_message_now(const std::string& title, const std::string& message) = 0;

    // --- windows (main thread) ---
    virtual GuiStatus create_window(const WindowOptions& definition) = 0;
    virtual bool has_window(const std::string& label) const = 0;
    virtual std::vector<std::string> window_labels() const = 0;
    virtual GuiStatus set_title(const std::string& label, const std::string& title) = 0;
    virtual GuiStatus show(const std::string& label) = 0;
    virtual GuiStatus unminimize(const std::string& label) = 0;
    virtual GuiStatus focus(const std::string& label) = 0;
    virtual GuiStatus close(const std::string& label) = 0;
    virtual GuiStatus set_theme(const std::string& label, Theme theme) = 0;
    virtual std::optional<Theme> theme(const std::string& label) const = 0;
    virtual GuiStatus set_window_background(const std::string& label, Rgba color) = 0;
    virtual GuiStatus set_webview_background(const std::string& label, Rgba color) = 0;
    // The window's icon from RGBA pixels, rows top to bottom.
    virtual GuiStatus set_icon(const std::string& label, const std::vector<std::uint8_t>& rgba, int width, int height) = 0;
    virtual GuiStatus evaluate_script(const std::string& label, const std::string& script) = 0;

    // --- dialogs and clipboard (main thread) ---
    // `done` gets the chosen paths, or nothing when the user cancelled.
    virtual void show_file_dialog(const std::string& label, FileDialogOptions options,
                                  std::function<void(std::optional<std::vector<std::string>>)> done) = 0;
    // With `question` the dialog offers OK and Cancel; `done` gets whether OK was chosen.
    virtual void show_message(const std::string& label, const std::string& title, const std::string& message,
                              bool question, std::function<void(bool)> done) = 0;
    // Pops a menu up at the pointer over the window; `chosen` gets the id of an activated item.
    virtual void popup_menu(const std::string& label, std::vector<MenuItem> items,
                            std::function<void(const std::string& id)> chosen) = 0;
    virtual void set_clipboard_text(const std::string& text) = 0;
    virtual std::optional<std::string> clipboard_text() = 0;
    // Counts changes of the clipboard's owner since start.
    virtual std::uint32_t clipboard_sequence() const = 0;
    // Starts moving the window with the pointer (a frameless window's title area).
    virtual GuiStatus start_dragging(const std::string& label) = 0;
    virtual GuiStatus minimize(const std::string& label) = 0;
    virtual GuiStatus toggle_maximize(const std::string& label) = 0;
    virtual std::optional<std::string> title(const std::string& label) const = 0;
    // Runs `body` as an async JavaScript function in the window's page; `done` gets the result
    // as JSON text, or the error.
    virtual void call_script(const std::string& label, const std::string& body,
                             std::function<void(Result<std::string, Error>)> done) = 0;
    // Writes the window-state file for every open window now.
    virtual void save_window_state() = 0;

    // --- events: delivered only to webviews that listen to the event ---
    // `target` limits delivery to one webview label.
    virtual GuiStatus emit(const std::string& event, const std::string& payload_json,
                           const std::optional<std::string>& target = std::nullopt) = 0;
    virtual void add_listener(const std::string& webview_label, const std::string& event) = 0;
    virtual void remove_listener(const std::string& webview_label, const std::string& event) = 0;

    // --- threads ---
    // Queues work on the main (event-loop) thread; safe from any thread.
    virtual void post_to_main(std::function<void()> work) = 0;
    // Runs work on the async worker pool (UI commands that run as tasks).
    virtual void spawn(std::function<void()> work) = 0;
    // Runs work on the blocking pool and waits for it; fails with the pool's description when
    // the work throws.
    virtual Result<Ok, Error> run_blocking(std::function<void()> work) = 0;

    // --- run loop ---
    // Runs until the last window is gone or exit() is called; calls `on_event` for run events.
    virtual int run(std::function<void(RunEvent)> on_event) = 0;
    // Calls `work` on the main thread every `interval_ms` until it answers false.
    virtual void every(unsigned interval_ms, std::function<bool()> work) = 0;
    virtual void exit(int code) = 0;
};

// The GTK + WebKitGTK backend. Initialises GTK; fails when there is no display.
Result<std::unique_ptr<Application>, Error> make_gtk_application(AppOptions options);

}  // namespace ombly::gui
