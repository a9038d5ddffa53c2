#include "shell/teardown.h"

#include "shell/project_windows.h"
#include "shell/window_titles.h"

namespace ombly::desktop {

// Of the per-window resources only the shell's own exist in this build: the project-window
// claims and the title record. Plugin pages, run processes, IDE connections, indexing leases,
// agents, terminals and watches join here as their areas arrive.
void on_window_destroyed(ShellContext& shell, const std::string& label) {
    release_closed_window(shell, label);
    remove_closed_window_title(shell, label);
}

void on_exit(ShellContext& shell) { (void)shell; }

}  // namespace ombly::desktop
