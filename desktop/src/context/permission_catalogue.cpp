#include "context/permission_catalogue.h"

#include <initializer_list>

namespace ombly::desktop {

namespace {

using Names = std::initializer_list<std::string_view>;

std::string hyphenated(std::string_view command) {
    std::string out(command);
    for (char& c : out)
        if (c == '_') c = '-';
    return out;
}

void put(PermissionManifest& manifest, PermissionDefinition definition) {
    std::string key = definition.identifier;
    manifest.permissions.insert_or_assign(std::move(key), std::move(definition));
}

PermissionDefinition allowing(std::string identifier, Names commands) {
    PermissionDefinition out;
    out.identifier = std::move(identifier);
    for (std::string_view c : commands) out.allowed_commands.emplace_back(c);
    return out;
}

PermissionDefinition denying(std::string identifier, Names commands) {
    PermissionDefinition out;
    out.identifier = std::move(identifier);
    for (std::string_view c : commands) out.denied_commands.emplace_back(c);
    return out;
}

PermissionSetDefinition set_of(std::string identifier, Names members) {
    PermissionSetDefinition out;
    out.identifier = std::move(identifier);
    for (std::string_view m : members) out.permissions.emplace_back(m);
    return out;
}

// "allow-<c>" allows c and "deny-<c>" denies c, for every command; the default set lists
// identifiers in stored order.
PermissionManifest by_rule(std::vector<std::string_view> commands, Names default_members) {
    PermissionManifest manifest;
    for (std::string_view c : commands) {
        put(manifest, allowing("allow-" + hyphenated(c), {c}));
        put(manifest, denying("deny-" + hyphenated(c), {c}));
    }
    manifest.default_set = set_of("default", default_members);
    return manifest;
}

PermissionManifest core_aggregate() {
    PermissionManifest manifest;
    manifest.default_set = set_of("default", {"core:path:default", "core:event:default", "core:window:default",
                                              "core:webview:default", "core:app:default", "core:image:default",
                                              "core:resources:default", "core:menu:default", "core:tray:default"});
    return manifest;
}

PermissionManifest core_app() {
    const std::string version_allow = "allow-" + hyphenated(kFrameworkVersionCommand);
    auto manifest = by_rule({"app_hide", "app_show", "bundle_type", "default_window_icon", "fetch_data_store_identifiers",
                             "identifier", "name", "register_listener", "remove_data_store", "remove_listener",
                             "set_app_theme", "set_dock_visibility", "supports_multiple_windows", "version",
                             kFrameworkVersionCommand},
                            {});
    manifest.default_set = set_of("default", {"allow-version", "allow-name", version_allow, "allow-identifier",
                                              "allow-bundle-type", "allow-register-listener", "allow-remove-listener",
                                              "allow-supports-multiple-windows"});
    return manifest;
}

const std::vector<std::string_view> kWindowCommands = {
    "activity_name", "available_monitors", "center", "close", "create", "current_monitor", "cursor_position",
    "destroy", "get_all_windows", "hide", "inner_position", "inner_size", "internal_toggle_maximize",
    "is_always_on_top", "is_closable", "is_decorated", "is_enabled", "is_focused", "is_fullscreen",
    "is_maximizable", "is_maximized", "is_minimizable", "is_minimized", "is_resizable", "is_visible", "maximize",
    "minimize", "monitor_from_point", "outer_position", "outer_size", "primary_monitor", "request_user_attention",
    "scale_factor", "scene_identifier", "set_always_on_bottom", "set_always_on_top", "set_background_color",
    "set_badge_count", "set_badge_label", "set_closable", "set_content_protected", "set_cursor_grab",
    "set_cursor_icon", "set_cursor_position", "set_cursor_visible", "set_decorations", "set_effects", "set_enabled",
    "set_focus", "set_focusable", "set_fullscreen", "set_icon", "set_ignore_cursor_events", "set_max_size",
    "set_maximizable", "set_min_size", "set_minimizable", "set_overlay_icon", "set_position", "set_progress_bar",
    "set_resizable", "set_shadow", "set_simple_fullscreen", "set_size", "set_size_constraints", "set_skip_taskbar",
    "set_theme", "set_title", "set_title_bar_style", "set_visible_on_all_workspaces", "show", "start_dragging",
    "start_resize_dragging", "theme", "title", "toggle_maximize", "unmaximize", "unminimize"};

PermissionManifest core_window() {
    return by_rule(kWindowCommands,
                   {"allow-get-all-windows", "allow-scale-factor", "allow-inner-position", "allow-outer-position",
                    "allow-inner-size", "allow-outer-size", "allow-is-fullscreen", "allow-is-minimized",
                    "allow-is-maximized", "allow-is-focused", "allow-is-decorated", "allow-is-resizable",
                    "allow-is-maximizable", "allow-is-minimizable", "allow-is-closable", "allow-is-visible",
                    "allow-is-enabled", "allow-title", "allow-current-monitor", "allow-primary-monitor",
                    "allow-monitor-from-point", "allow-available-monitors", "allow-cursor-position", "allow-theme",
                    "allow-is-always-on-top", "allow-activity-name", "allow-scene-identifier",
                    "allow-internal-toggle-maximize"});
}

PermissionManifest declarative_web() {
    PermissionManifest manifest;
    put(manifest, allowing("allow-request", {"request"}));
    return manifest;
}

// ---- file system ----

struct Stem {
    std::string_view name;
    Names variables;
};

const Stem kStems[] = {
    {"app", {"$APPCONFIG", "$APPDATA", "$APPLOCALDATA", "$APPCACHE", "$APPLOG"}},
    {"appcache", {"$APPCACHE"}}, {"appconfig", {"$APPCONFIG"}}, {"appdata", {"$APPDATA"}},
    {"applocaldata", {"$APPLOCALDATA"}}, {"applog", {"$APPLOG"}}, {"audio", {"$AUDIO"}}, {"cache", {"$CACHE"}},
    {"config", {"$CONFIG"}}, {"data", {"$DATA"}}, {"desktop", {"$DESKTOP"}}, {"document", {"$DOCUMENT"}},
    {"download", {"$DOWNLOAD"}}, {"exe", {"$EXE"}}, {"font", {"$FONT"}}, {"home", {"$HOME"}},
    {"localdata", {"$LOCALDATA"}}, {"log", {"$LOG"}}, {"picture", {"$PICTURE"}}, {"public", {"$PUBLIC"}},
    {"resource", {"$RESOURCE"}}, {"runtime", {"$RUNTIME"}}, {"temp", {"$TEMP"}}, {"template", {"$TEMPLATE"}},
    {"video", {"$VIDEO"}},
};

PermissionDefinition directory_scope(std::string identifier, Names variables, std::string_view suffix) {
    PermissionDefinition out;
    out.identifier = std::move(identifier);
    std::vector<ScopeValue> values;
    for (std::string_view v : variables) {
        values.push_back(ScopeValue::entry("path", std::string(v)));
        if (!suffix.empty()) values.push_back(ScopeValue::entry("path", std::string(v) + std::string(suffix)));
    }
    out.scope_allow = std::move(values);
    return out;
}

PermissionManifest file_system() {
    const std::vector<std::string_view> commands = {
        "copy_file", "create", "exists", "fstat", "ftruncate", "lstat", "mkdir", "open", "read", "read_dir",
        "read_file", "read_text_file", "read_text_file_lines", "read_text_file_lines_next", "remove", "rename",
        "seek", "size", "start_accessing_security_scoped_resource", "stat",
        "stop_accessing_security_scoped_resource", "truncate", "unwatch", "watch", "write", "write_file",
        "write_text_file"};
    PermissionManifest manifest = by_rule(commands, {"create-app-specific-dirs", "read-app-specific-dirs-recursive",
                                                     "deny-default"});
    put(manifest, allowing("allow-read-text-file-lines", {"read_text_file_lines", "read_text_file_lines_next"}));
    put(manifest, allowing("allow-write-file", {"write_file", "open", "write"}));
    put(manifest, denying("deny-webview-data-linux", {}));
    put(manifest, denying("deny-webview-data-windows", {}));
    // The two application-directory permissions allow their commands only; they carry no
    // directory scope of their own.
    put(manifest, allowing("create-app-specific-dirs", {"mkdir"}));
    put(manifest, allowing("read-all", {"read_dir", "read_file", "read", "open", "read_text_file",
                                        "read_text_file_lines", "read_text_file_lines_next", "seek", "stat", "lstat",
                                        "fstat", "exists", "watch", "unwatch"}));
    put(manifest, allowing("read-app-specific-dirs-recursive",
                           {"read_dir", "read_file", "read_text_file", "read_text_file_lines",
                            "read_text_file_lines_next", "exists"}));
    put(manifest, allowing("read-dirs", {"read_dir", "stat", "lstat", "fstat", "exists"}));
    put(manifest, allowing("read-files", {"read_file", "read", "open", "read_text_file", "read_text_file_lines",
                                          "read_text_file_lines_next", "seek", "stat", "lstat", "fstat", "exists"}));
    put(manifest, allowing("read-meta", {"read_dir", "stat", "lstat", "fstat", "exists", "size"}));
    put(manifest, allowing("write-all", {"mkdir", "create", "copy_file", "remove", "rename", "truncate", "ftruncate",
                                         "write", "write_file", "write_text_file"}));
    put(manifest, allowing("write-files", {"create", "copy_file", "remove", "rename", "truncate", "ftruncate",
                                           "write", "write_file", "write_text_file"}));
    put(manifest, allowing("scope", {}));
    for (const Stem& stem : kStems) {
        const std::string base = "scope-" + std::string(stem.name);
        put(manifest, directory_scope(base, stem.variables, "/*"));
        put(manifest, directory_scope(base + "-index", stem.variables, ""));
        put(manifest, directory_scope(base + "-recursive", stem.variables, "/**"));
        struct Rule {
            std::string_view suffix, commands, scope_suffix;
        };
        static constexpr Rule kRules[] = {
            {"-meta", "read-meta", "-index"},       {"-meta-recursive", "read-meta", "-recursive"},
            {"-read", "read-all", ""},              {"-read-recursive", "read-all", "-recursive"},
            {"-write", "write-all", ""},            {"-write-recursive", "write-all", "-recursive"},
        };
        for (const Rule& rule : kRules) {
            const std::string id = "allow-" + std::string(stem.name) + std::string(rule.suffix);
            const std::string scope = base + std::string(rule.scope_suffix);
            manifest.permission_sets.emplace(id, set_of(id, {rule.commands, scope}));
        }
    }
    manifest.permission_sets.emplace("deny-default",
                                     set_of("deny-default", {"deny-webview-data-linux", "deny-webview-data-windows"}));
    return manifest;
}

// ---- feature plugins ----

PermissionManifest dialog() {
    auto manifest = by_rule({"message", "open", "save"}, {"allow-message", "allow-save", "allow-open"});
    put(manifest, allowing("allow-ask", {"message"}));
    put(manifest, allowing("allow-confirm", {"message"}));
    put(manifest, denying("deny-ask", {"message"}));
    put(manifest, denying("deny-confirm", {"message"}));
    return manifest;
}

PermissionManifest opener() {
    auto manifest = by_rule({"open_path", "open_url", "reveal_item_in_dir"},
                            {"allow-open-url", "allow-reveal-item-in-dir", "allow-default-urls"});
    PermissionDefinition urls;
    urls.identifier = "allow-default-urls";
    urls.scope_allow = std::vector<ScopeValue>{
        ScopeValue::entry("url", "mailto:*"), ScopeValue::entry("url", "tel:*"),
        ScopeValue::entry("url", "http://*"), ScopeValue::entry("url", "https://*")};
    put(manifest, std::move(urls));
    return manifest;
}

}  // namespace

ManifestTable build_manifest_table() {
    ManifestTable table;
    table.emplace("clipboard-manager",
                  by_rule({"clear", "read_image", "read_text", "write_html", "write_image", "write_text"}, {}));
    table.emplace("core", core_aggregate());
    table.emplace("core:app", core_app());
    table.emplace("core:event", by_rule({"emit", "emit_to", "listen", "unlisten"},
                                        {"allow-listen", "allow-unlisten", "allow-emit", "allow-emit-to"}));
    table.emplace("core:image", by_rule({"from_bytes", "from_path", "new", "rgba", "size"},
                                        {"allow-new", "allow-from-bytes", "allow-from-path", "allow-rgba", "allow-size"}));
    table.emplace("core:menu",
                  by_rule({"append", "create_default", "get", "insert", "is_checked", "is_enabled", "items", "new",
                           "popup", "prepend", "remove", "remove_at", "set_accelerator", "set_as_app_menu",
                           "set_as_help_menu_for_nsapp", "set_as_window_menu", "set_as_windows_menu_for_nsapp",
                           "set_checked", "set_enabled", "set_icon", "set_text", "text"},
                          {"allow-new", "allow-append", "allow-prepend", "allow-insert", "allow-remove",
                           "allow-remove-at", "allow-items", "allow-get", "allow-popup", "allow-create-default",
                           "allow-set-as-app-menu", "allow-set-as-window-menu", "allow-text", "allow-set-text",
                           "allow-is-enabled", "allow-set-enabled", "allow-set-accelerator",
                           "allow-set-as-windows-menu-for-nsapp", "allow-set-as-help-menu-for-nsapp",
                           "allow-is-checked", "allow-set-checked", "allow-set-icon"}));
    table.emplace("core:path",
                  by_rule({"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve",
                           "resolve_directory"},
                          {"allow-resolve-directory", "allow-resolve", "allow-normalize", "allow-join",
                           "allow-dirname", "allow-extname", "allow-basename", "allow-is-absolute"}));
    table.emplace("core:resources", by_rule({"close"}, {"allow-close"}));
    table.emplace("core:tray",
                  by_rule({"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template",
                           "set_icon_with_as_template", "set_menu", "set_show_menu_on_left_click", "set_temp_dir_path",
                           "set_title", "set_tooltip", "set_visible"},
                          {"allow-new", "allow-get-by-id", "allow-remove-by-id", "allow-set-icon", "allow-set-menu",
                           "allow-set-tooltip", "allow-set-title", "allow-set-visible", "allow-set-temp-dir-path",
                           "allow-set-icon-as-template", "allow-set-icon-with-as-template",
                           "allow-set-show-menu-on-left-click"}));
    table.emplace("core:webview",
                  by_rule({"clear_all_browsing_data", "create_webview", "create_webview_window", "get_all_webviews",
                           "internal_toggle_devtools", "print", "reparent", "set_webview_auto_resize",
                           "set_webview_background_color", "set_webview_focus", "set_webview_position",
                           "set_webview_size", "set_webview_zoom", "webview_close", "webview_hide",
                           "webview_position", "webview_show", "webview_size"},
                          {"allow-get-all-webviews", "allow-webview-position", "allow-webview-size",
                           "allow-internal-toggle-devtools"}));
    table.emplace("core:window", core_window());
    table.emplace("declarative-web", declarative_web());
    table.emplace("deep-link", by_rule({"get_current", "is_registered", "register", "unregister"}, {"allow-get-current"}));
    table.emplace("dialog", dialog());
    table.emplace("fs", file_system());
    table.emplace("http", by_rule({"fetch", "fetch_cancel", "fetch_cancel_body", "fetch_read_body", "fetch_send"},
                                  {"allow-fetch", "allow-fetch-cancel", "allow-fetch-send", "allow-fetch-read-body",
                                   "allow-fetch-cancel-body"}));
    table.emplace("opener", opener());
    table.emplace("os", by_rule({"arch", "exe_extension", "family", "hostname", "locale", "os_type", "platform", "version"},
                                {"allow-arch", "allow-exe-extension", "allow-family", "allow-locale", "allow-os-type",
                                 "allow-platform", "allow-version"}));
    table.emplace("process", by_rule({"exit", "restart"}, {"allow-exit", "allow-restart"}));
    table.emplace("shell", by_rule({"execute", "kill", "open", "spawn", "stdin_write"}, {"allow-open"}));
    table.emplace("store", by_rule({"clear", "delete", "entries", "get", "get_store", "has", "keys", "length", "load",
                                    "reload", "reset", "save", "set", "values"},
                                   {"allow-load", "allow-get-store", "allow-set", "allow-get", "allow-has",
                                    "allow-delete", "allow-clear", "allow-reset", "allow-keys", "allow-values",
                                    "allow-entries", "allow-length", "allow-reload", "allow-save"}));
    table.emplace("updater", by_rule({"check", "download", "download_and_install", "install"},
                                     {"allow-check", "allow-download", "allow-install", "allow-download-and-install"}));
    table.emplace("window-state", by_rule({"filename", "restore_state", "save_window_state"},
                                          {"allow-filename", "allow-restore-state", "allow-save-window-state"}));
    return table;
}

}  // namespace ombly::desktop
