#include "json/writer.h"
#include "shell/command_arguments.h"
#include "shell/shell_commands.h"
#include "shell/window_background.h"

namespace ombly::desktop {

namespace {

std::string escaped_in_quotes(const std::string& text) {
    // Double quotes, backslashes and control characters escaped with a backslash.
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7f) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u{%x}", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

void set_native_window_appearance(CommandCall& call, const NativeAppearanceArgs& args) {
    const std::string& theme = args.theme_type;
    gui::Theme chosen;
    if (theme == "light")
        chosen = gui::Theme::Light;
    else if (theme == "dark")
        chosen = gui::Theme::Dark;
    else if (theme == "system")
        chosen = gui::Theme::System;
    else
        return call.reject_message("Window theme must be system, light or dark");
    const std::string& label = call.caller().window_label;
    if (auto set = call.shell.app.set_theme(label, chosen); !set) return call.reject_message(set.error());
    const std::optional<std::string>& color_text = args.background_color;
    if (!color_text) return call.resolve_null();
    auto color = parse_background_color(*color_text);
    if (!color) return call.reject_message("Window background must be #rrggbb, got " + escaped_in_quotes(*color_text));
    if (auto set = call.shell.app.set_window_background(label, *color); !set) return call.reject_message(set.error());
    if (auto set = call.shell.app.set_webview_background(label, *color); !set) return call.reject_message(set.error());
    if (call.shell.folders.local_data.empty()) return call.reject_message("The app data directory is unavailable");
    const auto document = window_background_path(call.shell.folders.local_data);
    Status<std::string> saved = Ok{};
    if (!call.run_blocking([&] { saved = save_window_background(document, *color); })) return;
    if (!saved) return call.reject_message(saved.error());
    call.resolve_null();
}

// Plugin web pages are not in this build: no window owns any, so there is nobody to tell.
void declarative_plugins_web_update_appearance(CommandCall& call, const WebAppearanceArgs& args) {
    const json::Value* appearance = &args.appearance.value;
    const json::Value* locale = appearance->find("locale");
    const json::Value* theme = appearance->find("theme");
    const json::Value* variables = appearance->find("variables");
    const char* missing = !locale ? "locale" : !theme ? "theme" : !variables ? "variables" : nullptr;
    if (missing) return call.reject_message(invalid_args_text("appearance", call.definition.name,
                                                              std::string("missing field `") + missing + "`"));
    if (!locale->is_string() || !theme->is_string() || !variables->is_object())
        return call.reject_message(invalid_args_text("appearance", call.definition.name, "invalid type"));
    call.resolve_null();
}

}  // namespace

void add_appearance_commands(UiCommandSurface& surface) {
    surface.add_body("set_native_window_appearance", &set_native_window_appearance);
    surface.add_body("declarative_plugins_web_update_appearance", &declarative_plugins_web_update_appearance);
}

}  // namespace ombly::desktop
