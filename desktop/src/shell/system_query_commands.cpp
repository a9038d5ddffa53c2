#include "shell/shell_commands.h"

namespace ombly::desktop {

namespace {

// A failed theme query answers "dark".
void get_system_theme(CommandCall& call) {
    auto theme = call.shell.app.theme(call.caller().window_label);
    call.resolve(json::Value(!theme || *theme == gui::Theme::Dark ? "dark" : "light"));
}

void clipboard_sequence_number(CommandCall& call) {
    call.resolve(json::Value(static_cast<std::uint64_t>(call.shell.app.clipboard_sequence())));
}

// No plugin catalogue is in this build, so no plugin claims a file.
void declarative_plugins_language_owner(CommandCall& call) { call.resolve_null(); }

}  // namespace

void add_system_query_commands(UiCommandSurface& surface) {
    surface.add_body("get_system_theme", &get_system_theme);
    surface.add_body("clipboard_sequence_number", &clipboard_sequence_number);
    surface.add_body("declarative_plugins_language_owner", &declarative_plugins_language_owner);
}

}  // namespace ombly::desktop
