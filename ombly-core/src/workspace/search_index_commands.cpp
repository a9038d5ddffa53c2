#include "workspace/search_index_commands.h"

#include <shared_mutex>

#include "workspace/listing.h"
#include "workspace/paths.h"
#include "workspace/walk.h"
#include "workspace/workspace_fs.h"

namespace ombly::search_index {

namespace {

struct Prepared {
    std::string root;
    files::HiddenEntryFilter filter;
};

CoreResult<Prepared> prepare(const RequestContext& context, const std::string& root_text,
                             const std::vector<std::string>& workspace_roots, const std::vector<std::string>& names,
                             const std::vector<std::string>& patterns) {
    auto root = files::canonical_workspace_root(context, root_text);
    if (!root) return fail(std::move(root).error());
    files::HiddenEntryFilter filter =
        nested_roots(context, files::resolve_hidden_entries(names, patterns), *root, workspace_roots);
    return Prepared{std::move(root).value(), std::move(filter)};
}

CoreResult<IndexStatusAnswer> answer(const RequestContext& context, const Prepared& prepared, bool rebuilt,
                                     bool apply_policy) {
    auto index = get_or_build(context, prepared.root, prepared.filter, false);
    if (!index) return fail(std::move(index).error());
    if (apply_policy) {
        if (auto applied = indexing::registry_of(context).apply_indexing_policy(prepared.root); !applied)
            return fail(std::move(applied).error());
    }
    std::shared_lock guard((*index)->lock);
    return IndexStatusAnswer{status(**index), rebuilt};
}

bool needs_policy_renewal(const RequestContext& context, const std::string& root,
                          const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        if (path.ends_with(".gitignore") || path.find(".git/") != std::string::npos || path.ends_with(".git")) return true;
        const std::string joined = path.starts_with('/') ? path : files::join(root, path);
        if (auto is_dir = workspace_fs::is_dir(context, joined); is_dir && *is_dir) return true;
    }
    return false;
}

CoreStatus renew_policy(const RequestContext& context, const std::string& root) {
    auto& registry = indexing::registry_of(context);
    {
        std::lock_guard guard(registry.lock);
        indexing::WorkspaceHandle* current = registry.find(root);
        if (!current) return Ok{};
        if (auto check = check_policy_current(context, **current); !check) return check;
        indexing::WorkspaceHandle successor = registry.rebuild_workspace(**current);
        (*current)->retired = true;
        *current = std::move(successor);
    }
    invalidate(context, root);
    return Ok{};
}

bool has_indexed_below(const SearchIndex& index, const std::string& relative) {
    for (const auto& [path, id] : index.path_ids) {
        if (relative.empty() || (path.size() > relative.size() && path.starts_with(relative) && path[relative.size()] == '/')) {
            return true;
        }
    }
    return false;
}

enum class Outcome { Updated, Rebuild };

Outcome apply_paths(const RequestContext& context, const Prepared& prepared, const SearchIndexKey& key,
                    SearchIndexSlot& slot, const std::vector<std::string>& paths, std::uint64_t revision) {
    if (key.policy_revision != revision) return Outcome::Rebuild;
    std::lock_guard slot_guard(slot.lock);
    if (!slot.index) return Outcome::Rebuild;
    std::unique_lock index_guard(slot.index->lock);
    SearchIndex& index = *slot.index;
    for (const std::string& path : paths) {
        auto resolved = files::resolve_in_workspace(context, prepared.root, path);
        if (!resolved) continue;
        bool nested = false;
        for (const std::string& nested_root : prepared.filter.nested_roots) {
            nested = nested || files::path_starts_with(*resolved, nested_root);
        }
        if (nested) continue;
        const std::string relative = files::relative_path_string(*resolved, prepared.root);
        if (files::is_inside_nested_worktree(context, prepared.root, relative)) continue;
        std::optional<workspace_fs::WorkspaceMetadata> meta;
        if (auto own = workspace_fs::symlink_metadata(context, *resolved)) meta = *own;
        const bool is_directory = meta && meta->kind == workspace_fs::FileKind::Directory;
        auto excluded = indexing::classify_path(context, prepared.root, *resolved, is_directory);
        if (!excluded || *excluded) continue;
        if (is_directory) return Outcome::Rebuild;
        if (!meta && has_indexed_below(index, relative)) return Outcome::Rebuild;
        update_path(context, index, *resolved, relative, meta, prepared.filter);
    }
    return Outcome::Updated;
}

}  // namespace

CoreResult<IndexStatusAnswer> warm_command(const RequestContext& context,
                                           const workspace::SearchIndexRequest& request) {
    auto prepared = prepare(context, request.root, request.workspace_roots, request.hidden_directory_names,
                            request.hidden_file_patterns);
    if (!prepared) return fail(std::move(prepared).error());
    return answer(context, *prepared, false, false);
}

CoreResult<IndexStatusAnswer> update_command(const RequestContext& context,
                                             const workspace::SearchIndexUpdateRequest& request) {
    auto prepared = prepare(context, request.root, request.workspace_roots, request.hidden_directory_names,
                            request.hidden_file_patterns);
    if (!prepared) return fail(std::move(prepared).error());
    if (needs_policy_renewal(context, prepared->root, request.paths)) {
        if (auto renewed = renew_policy(context, prepared->root); !renewed) return fail(std::move(renewed).error());
    }
    auto elements = entries_of_root(context, prepared->root);
    bool rebuilt = elements.empty();
    const auto policy = indexing::policy_for(context, prepared->root);
    const std::uint64_t revision = policy ? policy->revision : 0;
    for (auto& [key, slot] : elements) {
        if (apply_paths(context, *prepared, key, *slot, request.paths, revision) == Outcome::Rebuild) {
            invalidate(context, prepared->root);
            rebuilt = true;
            break;
        }
    }
    return answer(context, *prepared, rebuilt, true);
}

void invalidate_command(const RequestContext& context, const workspace::SearchIndexRequest& request) {
    invalidate(context, files::canonicalize_allowing_missing(context, request.root).value_or(request.root));
}

json::Value encode_search_index_status(const IndexStatusAnswer& answer) {
    json::Object out;
    out.append_new("fileCount", json::Value(answer.status.file_count));
    out.append_new("symbolCount", json::Value(answer.status.symbol_count));
    out.append_new("postingCount", json::Value(answer.status.posting_count));
    out.append_new("rebuilt", json::Value(answer.rebuilt));
    return json::Value(std::move(out));
}

}  // namespace ombly::search_index

namespace ombly::indexing {

CoreResult<WorkspaceHandle> refresh_search_index(const RequestContext& context, const std::string& root) {
    WorkspaceHandle workspace = policy_for(context, root);
    if (!workspace || workspace->retired) return WorkspaceHandle{};
    if (auto current = search_index::check_policy_current(context, *workspace); !current)
        return fail(std::move(current).error());
    if (!workspace->settings.git_ignore_enabled || workspace->refreshed) return workspace;
    if (auto filled = search_index::ensure_git_decisions(context, *workspace, root, ""); !filled) {
        return fail(std::move(filled).error());
    }
    workspace::WorkspaceSnapshotRequest request;
    request.root = root;
    request.include_tree = false;
    (void)files::workspace_snapshot(context, request);
    if (auto current = search_index::check_policy_current(context, *workspace); !current)
        return fail(std::move(current).error());
    workspace->refreshed = true;
    return workspace;
}

}  // namespace ombly::indexing
