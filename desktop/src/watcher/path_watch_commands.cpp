#include "watcher/path_watch_commands.h"

#include <memory>

#include "file_watch/file_watcher.h"
#include "shell/blocking_job_answer.h"
#include "shell/command_arguments.h"
#include "shell/managed_field.h"
#include "watcher/background_watch_release.h"
#include "watcher/file_change_emitter.h"
#include "watcher/watch_identity.h"

namespace ombly::desktop {

namespace {

using project::FileWatcher;
using WatchOutcome = Result<Ok, std::string>;

std::shared_ptr<FileWatcher> file_watcher_of(const CommandCall& call) {
    return managed_field<FileWatcher>(call, "fileWatcher");
}

// Failure texts may carry a path whose bytes are not UTF-8.
WatchOutcome readable(WatchOutcome outcome) {
    if (!outcome) return fail(project::path_text(outcome.error()));
    return outcome;
}

void register_path_watch(CommandCall& call, const PathWatchArgs& args, bool emit_opened) {
    std::string path = args.path;
    auto watcher = file_watcher_of(call);
    if (!watcher) return;
    auto identity = watch_identity_of(call, args.runtime_id, args.watch_id);
    if (!identity) return;
    answer_null_from_blocking_job(call, [watcher, identity = std::move(*identity), path = std::move(path),
                                         emit_opened] {
        return readable(watcher->register_watch(identity, path, emit_opened));
    });
}

void start_watching(CommandCall& call, const PathWatchArgs& args) { register_path_watch(call, args, false); }

void set_project_root(CommandCall& call, const PathWatchArgs& args) { register_path_watch(call, args, true); }

void stop_watching(CommandCall& call, const WatchIdArgs& args) {
    auto watcher = file_watcher_of(call);
    if (!watcher) return;
    auto identity = watch_identity_of(call, args.runtime_id, args.watch_id);
    if (!identity) return;
    answer_null_from_blocking_job(call, [watcher, identity = std::move(*identity)] {
        return readable(watcher->unregister(identity));
    });
}

}  // namespace

void add_path_watch_commands(UiCommandSurface& surface) {
    surface.add_body("start_watching", &start_watching);
    surface.add_body("set_project_root", &set_project_root);
    surface.add_body("stop_watching", &stop_watching);
}

void install_file_watcher(ShellContext& shell) {
    shell.state.manage(std::make_shared<FileWatcher>(std::make_shared<FileChangeEmitter>(shell.app, shell.core_host)));
}

void release_window_file_watches(ShellContext& shell, const std::string& label) {
    auto watcher = shell.state.get<FileWatcher>();
    if (!watcher) return;
    release_watches_in_background(shell.app, "Could not release file watches",
                                  [watcher, label] { return watcher->close_window(label); });
}

}  // namespace ombly::desktop
