// The core bridge commands this build serves: core requests, their cancellation and the
// command-line open requests.
#pragma once

#include "shell/ui_command_surface.h"

namespace ombly::desktop {

void add_core_bridge_commands(UiCommandSurface& surface);

}  // namespace ombly::desktop
