#include "shell/teardown.h"

#include "document/document_watcher_state.h"
#include "logging/log_commands.h"
#include "shell/core_bridge_commands.h"
#include "shell/project_windows.h"
#include "shell/window_core_release.h"
#include "shell/window_titles.h"
#include "watcher/path_watch_commands.h"
#include "watcher/git_repository_watch_commands.h"

namespace ombly::desktop {

// The steps whose resources exist in this build, in their order: IDE host connections,
// indexing leases, commit-selection reservations, project-window claims, the title record,
// then the watches (the document lease at once, the Git metadata and file watches in the
// background). Plugin pages, lifecycle acknowledgements, run processes, agents and terminals
// join here as their areas arrive.
void on_window_destroyed(ShellContext& shell, const std::string& label) {
    const CoreHostHandle host = shell.core_host;
    close_ide_connections(host->core, label);

    IndexingLeases leases;
    {
        WindowIndexingRegistry& registry = host->indexing;
        std::lock_guard lock(registry.lock);
        registry.closed_windows.insert(label);
        if (auto it = registry.window_leases.find(label); it != registry.window_leases.end()) {
            leases = std::move(it->second);
            registry.window_leases.erase(it);
        }
        prune_indexing_registry(registry);
    }
    shell.app.spawn([host, leases = std::move(leases)] { release_window_indexing(host->core, leases); });

    release_window_commit_selections(host->core, label);
    release_closed_window(shell, label);
    remove_closed_window_title(shell, label);
    // Watches: the document lease at once, on this thread, before the other watches.
    release_document_watches(shell, label);
    release_window_git_watches(shell, label);
    // After the window's document lease and Git metadata watches: its path watches.
    release_window_file_watches(shell, label);
}

void on_exit(ShellContext& shell) { end_logging_session(shell); }

}  // namespace ombly::desktop
