// The log UI commands: settings, diagnostic logging, the log folder, query, read, clearing
// and the web UI's traces; and the exit step that ends the session's log.
#pragma once

#include "shell/ui_command_surface.h"

namespace ombly::desktop {

void add_logging_commands(UiCommandSurface& surface);

// Writes "session ended" and stops the writer, waiting at most 10 seconds.
void end_logging_session(ShellContext& shell);

}  // namespace ombly::desktop
