// What ombly_desk says when the toolkit cannot open a display: which display it looked for,
// and how to start the program without one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ombly::desktop {

// The display variables as the program saw them; nothing for one that is unset or empty.
struct DisplaySettings {
    std::optional<std::string> display;          // DISPLAY
    std::optional<std::string> wayland_display;  // WAYLAND_DISPLAY
};

DisplaySettings display_settings_from_environment();

// The first line names what is missing ("neither DISPLAY nor WAYLAND_DISPLAY is set") or
// which display failed; the rest says how to run on a virtual display. Ends with a newline.
std::string display_failure_text(std::string_view reason, const DisplaySettings& settings);

}  // namespace ombly::desktop
