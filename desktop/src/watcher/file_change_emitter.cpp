#include "watcher/file_change_emitter.h"

#include "file_watch/watched_path_order.h"
#include "host/workspace_change_refreshes.h"
#include "json/writer.h"

namespace ombly::desktop {

using project::FileChangeKind;
using project::WatchedFileChange;

std::string file_changed_payload(const WatchedFileChange& change) {
    json::Object payload;
    payload.append_new("path", json::Value(change.path));
    payload.append_new("event_type", json::Value(project::event_type_name(change.kind)));
    return json::write(json::Value(std::move(payload))).value();
}

std::vector<std::string> paths_to_refresh(const std::vector<WatchedFileChange>& changes) {
    std::vector<std::string> paths;
    for (const auto& change : changes) {
        const auto components = project::path_components(change.path);
        const std::string_view name = components.empty() ? std::string_view() : components.back();
        if (change.kind == FileChangeKind::Deleted || change.kind == FileChangeKind::Rescan || name == ".git" ||
            name == ".gitignore") {
            paths.push_back(change.path);
        }
    }
    return paths;
}

void FileChangeEmitter::emit_change(WatchedFileChange change) { emit_changes({std::move(change)}); }

void FileChangeEmitter::emit_changes(std::vector<WatchedFileChange> changes) {
    start_workspace_refreshes(app_, host_, paths_to_refresh(changes));
    // A window that cannot be told now reads the tree again on its next change; nothing to retry.
    for (const auto& change : changes) (void)app_.emit("file-changed", file_changed_payload(change));
}

}  // namespace ombly::desktop
