#include "host/root_refreshes.h"

namespace ombly::desktop {

namespace {

project::CoreEntry core_entry(CoreHost& host) {
    return [&host](const std::string& request_text) { return host.core.handle(request_text); };
}

}  // namespace

std::optional<project::IndexingReservation> any_reservation_of(WindowIndexingRegistry& registry,
                                                               const std::string& root_key) {
    std::lock_guard lock(registry.lock);
    for (const auto& [label, leases] : registry.window_leases)
        for (const auto& [key, revision] : leases)
            if (key.first == root_key) return project::IndexingReservation{key.second, revision};
    return std::nullopt;
}

project::RefreshState refresh_root(CoreHost& host, project::IndexingRefreshCoordinator& coordinator,
                                   const std::string& root_key) {
    return project::request_refresh(
        coordinator, root_key, [&host](const std::string& root) { return any_reservation_of(host.indexing, root); },
        core_entry(host));
}

Result<std::string, project::RefreshFailure> submit_root_refresh(CoreHost& host,
                                                                 project::IndexingRefreshCoordinator& coordinator,
                                                                 const json::Value& request) {
    return project::submit_refresh(coordinator, request, core_entry(host));
}

}  // namespace ombly::desktop
