#include "host/workspace_change_refreshes.h"

#include "host/indexing_reservations.h"
#include "json/writer.h"
#include "paths/component_paths.h"

namespace ombly::desktop {

bool path_within(const std::string& inner, const std::string& outer) { return project::path_lies_inside(inner, outer); }

std::vector<RootRefreshJob> note_workspace_changes(CoreHost& host, const std::vector<std::string>& changed_paths) {
    std::vector<std::string> keys;
    for (const std::string& path : changed_paths) keys.push_back(canonical_root_key(path));
    std::vector<RootRefreshJob> jobs;
    WindowIndexingRegistry& registry = host.indexing;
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

void refresh_and_announce(CoreHost& host, const RootRefreshJob& job,
                          const std::function<void(const std::string&)>& announce) {
    const project::RefreshState state = refresh_root(host, *job.gate, job.root_key);
    if (!project::claim_announcement(*job.gate, state)) return;
    if (auto payload = json::write(json::Value(job.root_key))) announce(*payload);
}

void start_workspace_refreshes(gui::Application& app, const CoreHostHandle& host,
                               const std::vector<std::string>& changed_paths) {
    for (RootRefreshJob& job : note_workspace_changes(*host, changed_paths))
        app.spawn([&app, host, job = std::move(job)] {
            (void)app.run_blocking([&] {
                refresh_and_announce(*host, job, [&app](const std::string& payload) {
                    (void)app.emit("workspace-indexing-refreshed", payload);
                });
            });
        });
}

}  // namespace ombly::desktop
