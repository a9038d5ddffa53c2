// File and Git changes under reserved roots: each touched root is refreshed in the
// background and every window hears once per completed state.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/root_refreshes.h"
#include "platform/gui/application.h"

namespace ombly::desktop {

struct RootRefreshJob {
    std::string root_key;
    RootCoordinator gate;
};

// Marks one refresh requested on every root reserved in `host` that the batch touches (a
// changed path inside the root, or the root inside a changed path) and answers their jobs.
std::vector<RootRefreshJob> note_workspace_changes(CoreHost& host, const std::vector<std::string>& changed_paths);

// Brings the root up to date and announces it unless this state was announced already.
// `announce` receives the event payload (the root key as a JSON string).
void refresh_and_announce(CoreHost& host, const RootRefreshJob& job,
                          const std::function<void(const std::string&)>& announce);

// What the watchers call with each batch: the refreshes run as background tasks, which keep
// `host` alive until they end, and announce "workspace-indexing-refreshed" to every window.
void start_workspace_refreshes(gui::Application& app, const CoreHostHandle& host,
                               const std::vector<std::string>& changed_paths);

// True when `inner` is `outer` or lies below it, compared component by component (empty and
// "." components do not count).
bool path_within(const std::string& inner, const std::string& outer);

}  // namespace ombly::desktop
