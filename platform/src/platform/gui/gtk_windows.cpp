#include "platform/gui/gtk_windows.h"

#include <cstdio>

#include "platform/gui/bridge_script.h"
#include "platform/gui/gtk_webview_signals.h"

namespace ombly::gui {

namespace {

GdkRGBA to_gdk(Rgba c) { return GdkRGBA{c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0}; }

std::string origin_of(const std::string& url) {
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

void add_user_script(WebKitUserContentManager* content, const std::string& source) {
    WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
}

}  // namespace

GtkWindows::GtkWindows(WindowServices services)
    : services_(std::move(services)), state_(services_.options.window_state_file) {
    state_.load();
}

GuiStatus GtkWindows::create(const WindowOptions& definition) {
    return services_.main.run<GuiStatus>([&]() -> GuiStatus { return create_now(definition); });
}

bool GtkWindows::has(const std::string& label) const {
    std::lock_guard lock(labels_mutex_);
    return labels_.count(label) != 0;
}

std::vector<std::string> GtkWindows::labels() const {
    std::lock_guard lock(labels_mutex_);
    return {labels_.begin(), labels_.end()};
}

GuiStatus GtkWindows::with_window(const std::string& label, std::function<void(WindowEntry&)> work) {
    return services_.main.run<GuiStatus>([&]() -> GuiStatus {
        auto it = windows_.find(label);
        if (it == windows_.end()) return fail(Error("window not found"));
        work(*it->second);
        return Ok{};
    });
}

GuiStatus GtkWindows::set_title(const std::string& label, const std::string& title) {
    return with_window(label, [&](WindowEntry& w) { gtk_window_set_title(GTK_WINDOW(w.window), title.c_str()); });
}

GuiStatus GtkWindows::show(const std::string& label) {
    return with_window(label, [](WindowEntry& w) { gtk_widget_show_all(w.window); });
}

GuiStatus GtkWindows::unminimize(const std::string& label) {
    return with_window(label, [](WindowEntry& w) { gtk_window_deiconify(GTK_WINDOW(w.window)); });
}

GuiStatus GtkWindows::focus(const std::string& label) {
    return with_window(label, [](WindowEntry& w) { gtk_window_present(GTK_WINDOW(w.window)); });
}

GuiStatus GtkWindows::close(const std::string& label) {
    return with_window(label, [](WindowEntry& w) { gtk_window_close(GTK_WINDOW(w.window)); });
}

GuiStatus GtkWindows::minimize(const std::string& label) {
    return with_window(label, [](WindowEntry& w) { gtk_window_iconify(GTK_WINDOW(w.window)); });
}

GuiStatus GtkWindows::toggle_maximize(const std::string& label) {
    return with_window(label, [](WindowEntry& w) {
        if (gtk_window_is_maximized(GTK_WINDOW(w.window)))
            gtk_window_unmaximize(GTK_WINDOW(w.window));
        else
            gtk_window_maximize(GTK_WINDOW(w.window));
    });
}

GuiStatus GtkWindows::start_dragging(const std::string& label) {
    return with_window(label, [](WindowEntry& w) {
        GdkDisplay* display = gtk_widget_get_display(w.window);
        GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
        int x = 0, y = 0;
        gdk_device_get_position(pointer, nullptr, &x, &y);
        gtk_window_begin_move_drag(GTK_WINDOW(w.window), 1, x, y, GDK_CURRENT_TIME);
    });
}

GuiStatus GtkWindows::set_theme(const std::string& label, Theme theme) {
    return with_window(label, [&](WindowEntry& w) {
        w.theme = theme;
        // GTK 3 has one preference per process; the last window to choose sets it.
        if (theme != Theme::System)
            g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme",
                         theme == Theme::Dark ? TRUE : FALSE, nullptr);
    });
}

std::optional<Theme> GtkWindows::theme(const std::string& label) const {
    return services_.main.run<std::optional<Theme>>([&]() -> std::optional<Theme> {
        auto it = windows_.find(label);
        if (it == windows_.end()) return std::nullopt;
        if (it->second->theme != Theme::System) return it->second->theme;
        gboolean dark = FALSE;
        gchar* name = nullptr;
        g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &dark, "gtk-theme-name", &name,
                     nullptr);
        const bool named_dark = name != nullptr && g_strrstr(name, "dark") != nullptr;
        g_free(name);
        return (dark || named_dark) ? Theme::Dark : Theme::Light;
    });
}

std::optional<std::string> GtkWindows::title(const std::string& label) const {
    return services_.main.run<std::optional<std::string>>([&]() -> std::optional<std::string> {
        auto it = windows_.find(label);
        if (it == windows_.end()) return std::nullopt;
        const gchar* text = gtk_window_get_title(GTK_WINDOW(it->second->window));
        return std::string(text ? text : "");
    });
}

GuiStatus GtkWindows::set_window_background(const std::string& label, Rgba c) {
    return with_window(label, [&](WindowEntry& w) { apply_window_background(w, c); });
}

GuiStatus GtkWindows::set_webview_background(const std::string& label, Rgba c) {
    return with_window(label, [&](WindowEntry& w) {
        GdkRGBA rgba = to_gdk(c);
        webkit_web_view_set_background_color(w.view, &rgba);
    });
}

GuiStatus GtkWindows::set_icon(const std::string& label, const std::vector<std::uint8_t>& rgba, int width, int height) {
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

GuiStatus GtkWindows::evaluate_script(const std::string& label, const std::string& script) {
    return with_window(label, [&](WindowEntry& w) {
        webkit_web_view_evaluate_javascript(w.view, script.c_str(), static_cast<gssize>(script.size()), nullptr,
                                            nullptr, nullptr, nullptr, nullptr);
    });
}

void GtkWindows::call_script(const std::string& label, const std::string& body,
                             std::function<void(Result<std::string, Error>)> done) {
    services_.main.post([this, label, body, done = std::move(done)]() mutable {
        auto it = windows_.find(label);
        if (it == windows_.end()) return done(fail(Error("window not found")));
        auto* boxed = new std::function<void(Result<std::string, Error>)>(std::move(done));
        webkit_web_view_call_async_javascript_function(
            it->second->view, body.c_str(), static_cast<gssize>(body.size()), nullptr, nullptr, nullptr, nullptr,
            +[](GObject* source, GAsyncResult* result, gpointer data) {
                std::unique_ptr<std::function<void(Result<std::string, Error>)>> callback(
                    static_cast<std::function<void(Result<std::string, Error>)>*>(data));
                GError* error = nullptr;
                JSCValue* value =
                    webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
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

GtkWindow* GtkWindows::gtk_window(const std::string& label) const {
    auto it = windows_.find(label);
    return it == windows_.end() ? nullptr : GTK_WINDOW(it->second->window);
}

void GtkWindows::evaluate_now(const std::string& label, const std::string& script) {
    auto it = windows_.find(label);
    if (it == windows_.end()) return;
    webkit_web_view_evaluate_javascript(it->second->view, script.c_str(), static_cast<gssize>(script.size()), nullptr,
                                        nullptr, nullptr, nullptr, nullptr);
}

void GtkWindows::save_state() {
    for (auto& [label, entry] : windows_) state_.remember(label, entry->geometry);
    state_.write();
}

std::string GtkWindows::resolve_url(const std::string& url) const {
    if (url.find("://") != std::string::npos) return url;
    std::string path = url;
    while (!path.empty() && path.front() == '/') path.erase(0, 1);
    return services_.options.app_scheme + "://localhost/" + path;
}

GuiStatus GtkWindows::create_now(const WindowOptions& definition) {
    if (windows_.count(definition.label))
        return fail(Error("a window with label `" + definition.label + "` already exists"));
    auto entry = std::make_unique<WindowEntry>();
    entry->owner = this;
    entry->label = definition.label;
    const std::string url = resolve_url(definition.url);
    entry->origin = origin_of(url);

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    add_user_script(content, std::string(bridge_script()));
    for (const std::string& extra : services_.page_scripts) add_user_script(content, extra);
    connect_page_messages(*entry, content);

    entry->view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", services_.context,
                                               "user-content-manager", content, nullptr));
    g_object_unref(content);  // the view holds it
    WebKitSettings* settings = webkit_web_view_get_settings(entry->view);
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    connect_webview_signals(*entry);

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
    if (const SavedState* state = state_.find(definition.label)) {
        // Decorations always come from the definition, never from the saved state.
        gtk_window_set_default_size(window, state->width, state->height);
        if (state->has_position) gtk_window_move(window, state->x, state->y);
        if (state->maximized) gtk_window_maximize(window);
        if (state->fullscreen) gtk_window_fullscreen(window);
        visible = visible && state->visible;
    }
    g_signal_connect(entry->window, "configure-event", G_CALLBACK(&GtkWindows::on_configure), entry.get());
    g_signal_connect(entry->window, "window-state-event", G_CALLBACK(&GtkWindows::on_window_state), entry.get());
    g_signal_connect(entry->window, "destroy", G_CALLBACK(&GtkWindows::on_destroy), entry.get());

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

gboolean GtkWindows::on_configure(GtkWidget* widget, GdkEvent*, gpointer data) {
    WindowGeometry& w = static_cast<WindowEntry*>(data)->geometry;
    gtk_window_get_size(GTK_WINDOW(widget), &w.width, &w.height);
    gtk_window_get_position(GTK_WINDOW(widget), &w.x, &w.y);
    w.placed = true;
    return FALSE;
}

gboolean GtkWindows::on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer data) {
    WindowGeometry& w = static_cast<WindowEntry*>(data)->geometry;
    w.maximized = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
    w.fullscreen = (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
    w.visible = (event->new_window_state & GDK_WINDOW_STATE_WITHDRAWN) == 0;
    return FALSE;
}

void GtkWindows::on_destroy(GtkWidget*, gpointer data) {
    auto* entry = static_cast<WindowEntry*>(data);
    GtkWindows* self = entry->owner;
    const std::string label = entry->label;
    self->services_.listeners.forget(label);
    {
        std::lock_guard lock(self->labels_mutex_);
        self->labels_.erase(label);
    }
    // No message of the gone page may reach this entry any more.
    g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(entry->view), entry);
    g_signal_handlers_disconnect_by_data(entry->view, entry);
    self->state_.remember(label, entry->geometry);
    self->state_.write();
    if (entry->css) g_object_unref(entry->css);
    auto node = self->windows_.extract(label);  // the entry dies at the end of this scope
    if (self->destroyed_) self->destroyed_(label);
    if (self->windows_.empty() && gtk_main_level() > 0) gtk_main_quit();
}

}  // namespace ombly::gui
