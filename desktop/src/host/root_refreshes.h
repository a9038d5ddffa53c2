// The application's side of root refreshes: refreshes are made under any window's
// reservation of the root and sent through the application's core on the calling thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "indexing_refresh/indexing_refresh_coordinator.h"
#include "shell/core_host.h"

namespace ombly::desktop {

using RootCoordinator = std::shared_ptr<project::IndexingRefreshCoordinator>;

// A reservation of the root held by any window (the registry lock is taken only to read it).
std::optional<project::IndexingReservation> any_reservation_of(WindowIndexingRegistry& registry,
                                                               const std::string& root_key);

// The refreshes still owed to the root, under the windows' reservations in `host`.
project::RefreshState refresh_root(CoreHost& host, project::IndexingRefreshCoordinator& coordinator,
                                   const std::string& root_key);

// A UI refresh request of the root under the coordinator's rules.
Result<std::string, project::RefreshFailure> submit_root_refresh(CoreHost& host,
                                                                 project::IndexingRefreshCoordinator& coordinator,
                                                                 const json::Value& request);

}  // namespace ombly::desktop
