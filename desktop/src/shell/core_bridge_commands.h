// The core bridge commands: core requests and their cancellation, the platform Git methods,
// commit-selection reservations, the command-line open requests and the host services.
#pragma once

#include <string>

#include "runtime/core.h"
#include "shell/ui_command_surface.h"

namespace ombly::desktop {

void add_core_bridge_commands(UiCommandSurface& surface);

// Window close: cancels the window's commit-selection reservations, drops those not in use
// and cancels the operations running under the others in `core`.
void release_window_commit_selections(Core& core, const std::string& label);

}  // namespace ombly::desktop
