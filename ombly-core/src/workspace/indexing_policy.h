// The indexing policy of workspace roots: per root, the directories excluded by hand, those
// that must stay indexed, and whether Git-ignored directories are left out; the core's
// registry of roots; and the one decision every walker and search asks.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "protocol/core_error.h"
#include "runtime/request_context.h"

namespace ombly::indexing {

struct IndexingSettings {
    std::vector<std::string> manual_excluded_directories;
    std::vector<std::string> included_directories;
    bool git_ignore_enabled = false;

    friend bool operator==(const IndexingSettings&, const IndexingSettings&) = default;
};

struct IndexingLease {
    std::optional<std::uint64_t> previous_revision;
    std::uint64_t revision = 0;
    bool committed = false;
};

// Owner key: no owner orders before every owner id.
using OwnerKey = std::optional<std::string>;

struct LeaseTable {
    std::mutex lock;
    std::map<OwnerKey, IndexingLease> leases;
};

struct IndexingWorkspace {
    std::string root;
    IndexingSettings settings;
    std::optional<IndexingSettings> previous_settings;
    std::shared_ptr<LeaseTable> leases;
    std::uint64_t revision = 0;
    std::uint64_t policy_revision = 0;
    std::uint64_t base_revision = 0;

    std::mutex decisions_lock;
    std::unordered_map<std::string, bool> decisions;  // relative directory -> ignored by Git

    std::atomic<bool> committed{false};
    std::atomic<bool> retired{false};
    std::atomic<bool> git_ignore_failed{false};
    std::atomic<bool> refreshed{false};
};

using WorkspaceHandle = std::shared_ptr<IndexingWorkspace>;

// Told after every change of a root's policy (the language-server engine listens here).
using PolicyListener = CoreStatus (*)(const std::string& root);

// The registry of one core: canonical root -> current workspace object. Callers lock `lock`
// around `entries` and `find`.
struct Registry {
    std::mutex lock;
    std::vector<std::pair<std::string, WorkspaceHandle>> entries;

    WorkspaceHandle* find(std::string_view root);

    // A revision never handed out before by this registry.
    std::uint64_t next_revision() { return revision_counter.fetch_add(1); }
    WorkspaceHandle policy_for(std::string_view root);
    // A new generation with the same settings and leases, a new revision and an empty cache.
    WorkspaceHandle rebuild_workspace(const IndexingWorkspace& workspace);

    void set_policy_listener(PolicyListener value) { listener.store(value); }
    CoreStatus apply_indexing_policy(const std::string& root);

private:
    std::atomic<std::uint64_t> revision_counter{1};
    std::atomic<PolicyListener> listener{nullptr};
};

// The indexing registry of the request's core.
Registry& registry_of(const RequestContext& context);
// The current policy of `root` in the request's core, or null.
WorkspaceHandle policy_for(const RequestContext& context, std::string_view root);

struct Decision {
    std::optional<std::string> reason;  // "manual" or "git" when excluded
    bool excluded() const { return reason.has_value(); }
};

// Excluded flag of `path` (absolute, under `root`) by the root's policy; not excluded without one.
CoreResult<bool> classify_path(const RequestContext& context, std::string_view root, std::string_view path,
                               bool is_directory);
bool path_within(std::string_view directory, std::string_view path);
std::vector<std::string> policy_contains_path(const RequestContext& context, std::string_view root);
CoreResult<bool> is_indexed_uri(const RequestContext& context, std::string_view root_uri,
                                std::string_view document_uri);

CoreError policy_changed();

}  // namespace ombly::indexing

namespace ombly::search_index {

CoreResult<indexing::Decision> indexing_decision(const RequestContext& context, indexing::IndexingWorkspace& workspace,
                                                 std::string_view relative, bool is_directory);
CoreStatus check_policy_current(const RequestContext& context, const indexing::IndexingWorkspace& workspace);
CoreStatus ensure_git_decisions(const RequestContext& context, indexing::IndexingWorkspace& workspace,
                                const std::string& directory, const std::string& key);

}  // namespace ombly::search_index
