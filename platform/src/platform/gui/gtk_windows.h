// The application's windows, each a GTK window holding one webview: creation from a window
// definition and the remembered state, the operations on a window by its label, and the end of
// a window. The map of windows belongs to the main thread; the set of labels may be read from
// any thread.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/command_router.h"
#include "platform/gui/gtk_main_thread.h"
#include "platform/gui/page_listeners.h"
#include "platform/gui/window_state_file.h"

namespace ombly::gui {

class GtkWindows;

struct WindowEntry {
    GtkWindows* owner = nullptr;
    std::string label;
    std::string origin;  // pages of this origin stay in the window; others open outside
    GtkWidget* window = nullptr;
    WebKitWebView* view = nullptr;
    GtkCssProvider* css = nullptr;
    Theme theme = Theme::System;
    // Remembered geometry and state, kept current by the window's events.
    WindowGeometry geometry;
};

// What the windows' pages reach: the main thread, the command router and the listeners.
struct WindowServices {
    const AppOptions& options;
    const GtkMainThread& main;
    const CommandRouter& router;
    PageListeners& listeners;
    WebKitWebContext* context;
    const std::vector<std::string>& page_scripts;
};

class GtkWindows {
public:
    explicit GtkWindows(WindowServices services);

    const WindowServices& services() const { return services_; }
    void set_destroyed_handler(std::function<void(const std::string&)> handler) { destroyed_ = std::move(handler); }

    GuiStatus create(const WindowOptions& definition);
    bool has(const std::string& label) const;
    std::vector<std::string> labels() const;
    bool empty() const { return windows_.empty(); }  // main thread only

    GuiStatus set_title(const std::string& label, const std::string& title);
    GuiStatus show(const std::string& label);
    GuiStatus unminimize(const std::string& label);
    GuiStatus focus(const std::string& label);
    GuiStatus close(const std::string& label);
    GuiStatus minimize(const std::string& label);
    GuiStatus toggle_maximize(const std::string& label);
    GuiStatus start_dragging(const std::string& label);
    GuiStatus set_theme(const std::string& label, Theme theme);
    std::optional<Theme> theme(const std::string& label) const;
    std::optional<std::string> title(const std::string& label) const;
    GuiStatus set_window_background(const std::string& label, Rgba c);
    GuiStatus set_webview_background(const std::string& label, Rgba c);
    GuiStatus set_icon(const std::string& label, const std::vector<std::uint8_t>& rgba, int width, int height);
    GuiStatus evaluate_script(const std::string& label, const std::string& script);
    void call_script(const std::string& label, const std::string& body,
                     std::function<void(Result<std::string, Error>)> done);

    // Main thread only: the GTK window of a label, null when there is none.
    GtkWindow* gtk_window(const std::string& label) const;
    // Main thread only: runs a script in the window's page, if the window still exists.
    void evaluate_now(const std::string& label, const std::string& script);
    // Takes every window's current state into the state file and writes it (main thread).
    void save_state();

private:
    GuiStatus with_window(const std::string& label, std::function<void(WindowEntry&)> work);
    GuiStatus create_now(const WindowOptions& definition);
    std::string resolve_url(const std::string& url) const;

    static gboolean on_configure(GtkWidget* widget, GdkEvent*, gpointer data);
    static gboolean on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer data);
    static void on_destroy(GtkWidget*, gpointer data);

    WindowServices services_;
    WindowStateFile state_;
    std::function<void(const std::string&)> destroyed_;
    std::map<std::string, std::unique_ptr<WindowEntry>> windows_;  // main thread only
    mutable std::mutex labels_mutex_;
    std::set<std::string> labels_;
};

}  // namespace ombly::gui
