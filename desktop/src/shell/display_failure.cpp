#include "shell/display_failure.h"

#include <cstdlib>

namespace ombly::desktop {

namespace {

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

}  // namespace

DisplaySettings display_settings_from_environment() {
    return DisplaySettings{variable("DISPLAY"), variable("WAYLAND_DISPLAY")};
}

std::string display_failure_text(std::string_view reason, const DisplaySettings& settings) {
    std::string text = "ombly_desk: " + std::string(reason);
    if (!settings.display && !settings.wayland_display) {
        text += ": neither DISPLAY nor WAYLAND_DISPLAY is set.\n";
    } else {
        text += " (";
        if (settings.display) text += "DISPLAY=" + *settings.display;
        if (settings.display && settings.wayland_display) text += ", ";
        if (settings.wayland_display) text += "WAYLAND_DISPLAY=" + *settings.wayland_display;
        text += ").\n";
    }
    text +=
        "ombly_desk shows a window and needs a graphical display. Without one, start it on a virtual\n"
        "display: xvfb-run -a dbus-run-session -- ombly_desk (scripts/run does this by itself).\n";
    return text;
}

}  // namespace ombly::desktop
