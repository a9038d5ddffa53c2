// The UI command set_document_watches: a window hands the document watcher the complete list
// of documents it has open, tagged with a generation number.
#pragma once

#include "shell/ui_command_surface.h"

namespace ombly::desktop {

void add_document_watch_command(UiCommandSurface& surface);

}  // namespace ombly::desktop
