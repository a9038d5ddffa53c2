#include "host/workspace_change_refreshes.h"

#include "host/indexing_reservations.h"
#include "json/writer.h"
#include "paths/component_paths.h"
#include "shell/window_core_release.h"

namespace ombly::desktop {

bool path_within(const std::string& inner, const std::string& outer) { return project::path_lies_inside(inner, outer); }

std::vector<RootRefreshJob> note_workspace_changes(const std::vector<std::string>& changed_paths) {
    std::vector<std::string> keys;
    for (const std::string& path : changed_paths) keys.push_back(canonical_root_key(path));
    std::vector<RootRefreshJob> jobs;
    WindowIndexingRegistry& registry = window_indexing_registry();
    std::lock_guard lock(registry.lock);
    for (const auto& [root_key, state] : registry.root_states) {
        bool touched = false;
        for (const std::string& key : keys) touched = touched || path_within(key, root_key) || path_within(root_key, key);
        if (!touched) continue;
        auto gate = std::static_pointer_cast<project::IndexingRefreshCoordinator>(state);
        gate->requested.fetch_add(1);
        jobs.push_back({root_key, std::move(gate)});
    }
    return jobs;
}

void refresh_and_announce(const RootRefreshJob& job, const std::function<void(const std::string&)>& announce) {
    const project::RefreshState state = refresh_root(*job.gate, job.root_key);
    if (!project::claim_announcement(*job.gate, state)) return;
    if (auto payload = json::write(json::Value(job.root_key))) announce(*payload);
}

void start_workspace_refreshes(gui::Application& app, const std::vector<std::string>& changed_paths) {
    for (RootRefreshJob& job : note_workspace_changes(changed_paths))
        app.spawn([&app, job = std::move(job)] {
            (void)app.run_blocking([&] {
                refresh_and_announce(job, [&app](const std::string& payload) {
                    (void)app.emit("workspace-indexing-refreshed", payload);
                });
            });
        });
}

}  // namespace ombly::desktop
