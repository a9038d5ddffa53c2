// The shell's own small commands: appearance, extension-store answers, system queries, the
// HTML preview and the file move.
#pragma once

#include <string>

#include "base/result.h"
#include "shell/ui_command_surface.h"

namespace ombly::desktop {

void add_appearance_commands(UiCommandSurface& surface);
void add_extension_commands(UiCommandSurface& surface);
void add_system_query_commands(UiCommandSurface& surface);
void add_file_commands(UiCommandSurface& surface);

// The compact JSON text {"code":"extensionStore.notAvailable","message": name + tail}.
std::string package_backend_unavailable(std::string_view command);

// Moves without replacing anything at the target and without copying across file systems.
Status<std::string> move_path_without_replace(const std::string& source, const std::string& target);

// Opens a local .htm/.html file in the default browser.
Status<std::string> open_html_file(const std::string& path);

// "file://" URL of an absolute path, each component percent-encoded.
std::string file_url(const std::string& absolute_path);

}  // namespace ombly::desktop
