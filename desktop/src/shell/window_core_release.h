// What a window holds inside the core: IDE host connections and indexing leases, given back
// through core requests when the window is destroyed.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "runtime/core.h"

namespace ombly::desktop {

// Per window label: (root, owner id) -> revision.
using IndexingLeases = std::map<std::pair<std::string, std::string>, std::uint64_t>;

struct WindowIndexingRegistry {
    std::mutex lock;
    std::set<std::string> closed_windows;  // only grows
    std::map<std::string, IndexingLeases> window_leases;
    std::map<std::string, std::shared_ptr<void>> root_states;
    std::map<std::string, std::uint64_t> root_reservations;
};

// Drops root states that no live lease and no reservation references. Caller holds the lock.
void prune_indexing_registry(WindowIndexingRegistry& registry);

std::optional<std::uint64_t> lease_revision(const std::string& root, const std::string& owner_id,
                                            const IndexingLeases& leases);

// Sends "ideHost.control" closeOwner for the window; a failure is one line on standard error,
// except not_supported (a core without the endpoint has nothing to close).
void close_ide_connections(Core& core, const std::string& label);

// Sends one "workspace.releaseIndexing" per lease, whatever the earlier ones answered.
void release_window_indexing(Core& core, const IndexingLeases& leases);

}  // namespace ombly::desktop
