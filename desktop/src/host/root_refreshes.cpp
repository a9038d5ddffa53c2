#include "host/root_refreshes.h"

#include "runtime/core_entry.h"
#include "shell/window_core_release.h"

namespace ombly::desktop {

namespace {

std::string send_to_core(const std::string& request_text) { return handle_core_request(request_text); }

}  // namespace

std::optional<project::IndexingReservation> any_reservation_of(const std::string& root_key) {
    WindowIndexingRegistry& registry = window_indexing_registry();
    std::lock_guard lock(registry.lock);
    for (const auto& [label, leases] : registry.window_leases)
        for (const auto& [key, revision] : leases)
            if (key.first == root_key) return project::IndexingReservation{key.second, revision};
    return std::nullopt;
}

project::RefreshState refresh_root(project::IndexingRefreshCoordinator& coordinator, const std::string& root_key) {
    return project::request_refresh(coordinator, root_key, &any_reservation_of, &send_to_core);
}

Result<std::string, project::RefreshFailure> submit_root_refresh(project::IndexingRefreshCoordinator& coordinator,
                                                                 const json::Value& request) {
    return project::submit_refresh(coordinator, request, &send_to_core);
}

}  // namespace ombly::desktop
