// The four document UI commands: read, read with details, poll by identity, and save.
#pragma once

#include "shell/ui_command_surface.h"

namespace ombly::desktop {

void add_document_commands(UiCommandSurface& surface);

}  // namespace ombly::desktop
