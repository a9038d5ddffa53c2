// The UI commands that add and remove a window's path watches in the one file watcher:
// start_watching, set_project_root (which also announces a newly watched root) and
// stop_watching. Every failure is one plain message string.
#pragma once

#include <string>

#include "shell/ui_command_surface.h"

namespace ombly::desktop {

void add_path_watch_commands(UiCommandSurface& surface);

// At start-up: the one file watcher, reporting through the application, as managed state.
void install_file_watcher(ShellContext& shell);

// When a window is destroyed: its label is closed to new watches and its watches are removed
// in a background job that is not waited for.
void release_window_file_watches(ShellContext& shell, const std::string& label);

}  // namespace ombly::desktop
