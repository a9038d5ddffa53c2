// The host services the page cannot perform itself: local files, the file clipboard, fonts,
// memory use, dates, secrets and WSL paths.
#pragma once

#include "shell/ui_command_surface.h"

namespace ombly::desktop {

void add_host_commands(UiCommandSurface& surface);

void add_host_file_commands(UiCommandSurface& surface);
void add_clipboard_commands(UiCommandSurface& surface);
void add_secret_commands(UiCommandSurface& surface);
void add_system_service_commands(UiCommandSurface& surface);

}  // namespace ombly::desktop
