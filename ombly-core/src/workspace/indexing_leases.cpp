#include "workspace/indexing_leases.h"

#include <algorithm>

#include "diagnostics/core_events.h"
#include "runtime/core.h"
#include "workspace/paths.h"
#include "workspace/search_index.h"

namespace ombly::indexing {

namespace {

CoreError lease_changed() { return CoreError::make(CoreErrorCode::Cancelled, "Indexing lease changed"); }

void report_recovery_failure(diagnostics::core_events::EventBuffer& events, std::string_view stage,
                             const CoreError& error) {
    json::Object fields;
    fields.append_new("stage", json::Value(std::string(stage)));
    fields.append_new("error", json::Value("Core recovery failed"));
    fields.append_new("error_code", json::Value(std::string(token_of(error.code))));
    fields.append_new("error_domain", json::Value("core"));
    (void)events.emit("app.indexing.rollback_failed", std::move(fields), std::nullopt);
}

bool refused_directory(const std::string& entry) {
    if (entry == ".") return false;
    if (entry.empty() || entry.front() == '/') return true;
    if (entry.find('\0') != std::string::npos || entry.find(':') != std::string::npos ||
        entry.find('\\') != std::string::npos) {
        return true;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = entry.find('/', start);
        const std::string_view segment =
            std::string_view(entry).substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (segment.empty() || segment == "." || segment == "..") return true;
        if (slash == std::string::npos) return false;
        start = slash + 1;
    }
}

std::map<std::string, std::string> report_of(IndexingWorkspace& workspace) {
    std::map<std::string, std::string> report;
    for (const std::string& manual : workspace.settings.manual_excluded_directories) report[manual] = "manual";
    std::lock_guard guard(workspace.decisions_lock);
    for (const auto& [key, ignored] : workspace.decisions) {
        if (!ignored || report.contains(key)) continue;
        bool related = false;
        for (const std::string& included : workspace.settings.included_directories) {
            related = related || path_within(included, key) || path_within(key, included);
        }
        if (!related) report[key] = "git";
    }
    return report;
}

CoreResult<IndexingStatus> commit_configuration(const RequestContext& context, const std::vector<std::string>& paths,
                                                const OwnerKey& owner, const WorkspaceHandle& workspace,
                                                const std::string& root, std::uint64_t expected) {
    std::map<std::string, std::string> report;
    for (const std::string& path : paths) {
        auto decision = search_index::indexing_decision(context, *workspace, path, true);
        if (!decision) return fail(std::move(decision).error());
        if (decision->reason) report[path] = *decision->reason;
    }
    for (auto& [key, reason] : report_of(*workspace)) {
        if (reason == "manual") report[key] = reason;
        else report.emplace(key, reason);
    }
    if (auto applied = registry_of(context).apply_indexing_policy(root); !applied)
        return fail(std::move(applied).error());
    Registry& r = registry_of(context);
    std::lock_guard guard(r.lock);
    WorkspaceHandle* current = r.find(root);
    if (!current || current->get() != workspace.get()) return fail(policy_changed());
    if (auto check = context.check_operation(); !check) return fail(std::move(check).error());
    if (workspace->retired) return fail(policy_changed());
    std::lock_guard lease_guard(workspace->leases->lock);
    auto lease = workspace->leases->leases.find(owner);
    if (lease == workspace->leases->leases.end() || lease->second.revision != expected) return fail(lease_changed());
    lease->second.committed = true;
    lease->second.previous_revision.reset();
    workspace->committed = true;
    return IndexingStatus{expected, std::move(report), workspace->git_ignore_failed};
}

CoreResult<bool> restore_previous_policy(const RequestContext& context, const std::string& root,
                                         const IndexingWorkspace& workspace) {
    Registry& r = registry_of(context);
    std::lock_guard guard(r.lock);
    WorkspaceHandle* current = r.find(root);
    if (!current) return false;
    IndexingWorkspace& c = **current;
    if (c.policy_revision != workspace.policy_revision || c.retired || c.committed || !c.previous_settings) return false;
    std::lock_guard lease_guard(c.leases->lock);
    if (c.leases->leases.empty()) return false;
    auto restored = std::make_shared<IndexingWorkspace>();
    const std::uint64_t revision = r.next_revision();
    const auto anonymous = c.leases->leases.find(std::nullopt);
    restored->root = c.root;
    restored->settings = *c.previous_settings;
    restored->previous_settings = c.previous_settings;
    restored->leases = c.leases;
    restored->revision = revision;
    restored->policy_revision = revision;
    restored->base_revision = anonymous != c.leases->leases.end() ? anonymous->second.revision : c.base_revision;
    restored->committed = true;
    c.retired = true;
    *current = std::move(restored);
    return true;
}

}  // namespace

std::optional<IndexingSettings> last_committed_policy(const IndexingWorkspace& workspace) {
    if (workspace.committed) return workspace.settings;
    return workspace.previous_settings;
}

CoreStatus normalize_directories(std::vector<std::string>& directories) {
    for (std::string& entry : directories) {
        while (!entry.empty() && entry.back() == '/') entry.pop_back();
        if (refused_directory(entry)) return fail(core_error_from_message("Invalid indexing directory"));
    }
    std::sort(directories.begin(), directories.end());
    directories.erase(std::unique(directories.begin(), directories.end()), directories.end());
    return Ok{};
}

CoreStatus check_lease(const RequestContext& context, const OwnerKey& owner, std::uint64_t revision,
                       const IndexingWorkspace& workspace) {
    if (auto check = context.check_operation(); !check) return check;
    if (workspace.retired) return fail(policy_changed());
    std::lock_guard guard(workspace.leases->lock);
    const auto lease = workspace.leases->leases.find(owner);
    if (lease == workspace.leases->leases.end()) return fail(lease_changed());
    const IndexingLease& l = lease->second;
    if ((l.committed && l.revision == revision) || l.previous_revision == revision) return Ok{};
    return fail(lease_changed());
}

CoreResult<IndexingStatus> configure(const RequestContext& context, workspace::ConfigureIndexingRequest request) {
    if (request.owner_id && request.owner_id->empty()) return fail(core_error_from_message("Indexing owner is empty"));
    auto root = files::canonical_workspace_root(context, request.root);
    if (!root) return fail(std::move(root).error());
    for (auto* list : {&request.settings.manual_excluded_directories, &request.settings.included_directories,
                       &request.paths}) {
        if (auto normalized = normalize_directories(*list); !normalized) return fail(std::move(normalized).error());
    }
    const OwnerKey owner = request.owner_id;
    WorkspaceHandle workspace;
    bool created = false;
    bool wrote_lease = false;
    std::uint64_t lease_revision = 0;
    {
        Registry& r = registry_of(context);
        std::lock_guard guard(r.lock);
        WorkspaceHandle* registered = r.find(*root);
        const bool live = registered && !(*registered)->retired;
        if (live && !request.refresh && (*registered)->settings == request.settings) {
            workspace = *registered;
        } else {
            auto fresh = std::make_shared<IndexingWorkspace>();
            if (live) {
                fresh->leases = (*registered)->leases;
                fresh->previous_settings = last_committed_policy(**registered);
                fresh->base_revision = (*registered)->base_revision;
            } else {
                fresh->leases = std::make_shared<LeaseTable>();
            }
            if (registered) (*registered)->retired = true;
            const std::uint64_t revision = r.next_revision();
            fresh->root = *root;
            fresh->settings = request.settings;
            fresh->revision = revision;
            fresh->policy_revision = revision;
            if (!live || !owner) fresh->base_revision = revision;
            if (registered) *registered = fresh;
            else r.entries.emplace_back(*root, fresh);
            workspace = std::move(fresh);
            created = true;
        }
        std::lock_guard lease_guard(workspace->leases->lock);
        auto& leases = workspace->leases->leases;
        const auto existing = leases.find(owner);
        if (created || existing == leases.end()) {
            IndexingLease lease;
            if (existing != leases.end()) {
                lease.previous_revision =
                    existing->second.committed ? std::optional(existing->second.revision) : existing->second.previous_revision;
            }
            lease.revision = owner ? r.next_revision() : workspace->base_revision;
            leases[owner] = lease;
            wrote_lease = true;
        }
        lease_revision = leases[owner].revision;
    }
    if (created) search_index::invalidate(context, *root);
    auto status = commit_configuration(context, request.paths, owner, workspace, *root, lease_revision);
    if (status || !wrote_lease) return status;
    workspace::ReleaseIndexingRequest release{*root, lease_revision, request.owner_id};
    if (auto released = release_lease(context, release, true); !released)
        report_recovery_failure(context.core.core_events(), "lease", released.error());
    auto restored = restore_previous_policy(context, *root, *workspace);
    if (!restored) return fail(std::move(restored).error());
    if (*restored) {
        search_index::invalidate(context, *root);
        if (auto applied = registry_of(context).apply_indexing_policy(*root); !applied)
            report_recovery_failure(context.core.core_events(), "provider", applied.error());
    }
    return status;
}

CoreResult<bool> release_lease(const RequestContext& context, const workspace::ReleaseIndexingRequest& request,
                               bool rollback) {
    const std::string path = files::canonicalize_allowing_missing(context, request.root).value_or(request.root);
    const OwnerKey owner = request.owner_id;
    bool emptied = false;
    {
        Registry& r = registry_of(context);
        std::lock_guard guard(r.lock);
        WorkspaceHandle* registered = r.find(path);
        if (!registered) return false;
        IndexingWorkspace& workspace = **registered;
        std::lock_guard lease_guard(workspace.leases->lock);
        auto& leases = workspace.leases->leases;
        auto lease = leases.find(owner);
        if (lease == leases.end()) return false;
        IndexingLease& l = lease->second;
        if (l.revision == request.revision) {
            if (rollback && l.committed) return false;
            if (rollback && l.previous_revision) {
                l = IndexingLease{std::nullopt, *l.previous_revision, true};
                return false;
            }
            leases.erase(lease);
        } else {
            if (rollback || l.previous_revision != request.revision) return false;
            leases.erase(lease);
        }
        if (!leases.empty()) return true;
        workspace.retired = true;
        std::lock_guard decisions_guard(workspace.decisions_lock);
        workspace.decisions.clear();
        emptied = true;
    }
    if (emptied) search_index::invalidate(context, path);
    return true;
}

CoreResult<IndexingStatus> refresh_lease(const RequestContext& context,
                                         const workspace::RefreshIndexingRequest& request) {
    auto root = files::canonical_workspace_root(context, request.root);
    if (!root) return fail(std::move(root).error());
    const OwnerKey owner = request.owner_id;
    WorkspaceHandle fresh;
    {
        Registry& r = registry_of(context);
        std::lock_guard guard(r.lock);
        WorkspaceHandle* registered = r.find(*root);
        if (!registered) return fail(CoreError::make(CoreErrorCode::Cancelled, "Indexing workspace closed"));
        if (auto leased = check_lease(context, owner, request.revision, **registered); !leased)
            return fail(std::move(leased).error());
        fresh = r.rebuild_workspace(**registered);
        (*registered)->retired = true;
        *registered = fresh;
    }
    search_index::invalidate(context, *root);
    if (auto applied = registry_of(context).apply_indexing_policy(*root); !applied)
        return fail(std::move(applied).error());
    {
        Registry& r = registry_of(context);
        std::lock_guard guard(r.lock);
        if (auto leased = check_lease(context, owner, request.revision, *fresh); !leased)
            return fail(std::move(leased).error());
    }
    return IndexingStatus{request.revision, report_of(*fresh), fresh->git_ignore_failed};
}

json::Value encode_indexing_status(const IndexingStatus& status) {
    json::Object out;
    out.append_new("revision", json::Value(status.revision));
    json::Object excluded;
    for (const auto& [path, reason] : status.excluded_directories) excluded.append_new(path, json::Value(reason));
    out.append_new("excludedDirectories", json::Value(std::move(excluded)));
    out.append_new("gitIgnoreFailed", json::Value(status.git_ignore_failed));
    return json::Value(std::move(out));
}

}  // namespace ombly::indexing
