#include "workspace/listing.h"

#include "base/text/utf8.h"
#include "protocol/cancellation.h"
#include "protocol/relative_path.h"
#include "workspace/indexing_policy.h"
#include "workspace/paths.h"
#include "workspace/search_index.h"
#include "workspace/workspace_fs.h"

namespace ombly::files {

namespace {

json::Value string_array(const std::vector<std::string>& values) {
    json::Array out;
    out.reserve(values.size());
    for (const std::string& value : values) out.push_back(json::Value(value));
    return json::Value(std::move(out));
}

// Whether every step from the root to `relative` is a real, visible directory.
bool reachable_directory(const RequestContext& context, const std::string& root, const std::string& relative,
                         const HiddenEntryFilter& filter) {
    std::string current = root;
    std::string walked;
    std::size_t start = 0;
    while (start <= relative.size()) {
        std::size_t slash = relative.find('/', start);
        if (slash == std::string::npos) slash = relative.size();
        const std::string name = relative.substr(start, slash - start);
        start = slash + 1;
        current = join(current, name);
        walked = walked.empty() ? name : walked + "/" + name;
        auto meta = workspace_fs::symlink_metadata(context, current);
        if (!meta || meta->kind != workspace_fs::FileKind::Directory) return false;
        if (search_index::matches_patterns(filter, relative_path_string(current, root), true)) return false;
        if (slash == relative.size()) break;
    }
    return true;
}

// Children of a listed subdirectory: an empty list when it is known to hold nothing visible.
std::optional<std::vector<WorkspaceTreeNode>> probe_children(const RequestContext& context,
                                                             const std::string& directory, const std::string& root,
                                                             const HiddenEntryFilter& filter) {
    auto excluded = indexing::classify_path(context, root, directory, true);
    if (!excluded || *excluded) return std::nullopt;
    auto listing = workspace_fs::read_dir(context, directory);
    if (!listing) return std::nullopt;
    for (const auto& item : *listing) {
        if (!item) return std::nullopt;
    }
    std::vector<std::string> ignored;
    for (const auto& item : *listing) {
        const auto kind = item->kind;
        if (classify_walk_entry(context, item->path, kind == workspace_fs::FileKind::Directory,
                                kind == workspace_fs::FileKind::Symlink, root, filter, ignored)) {
            return std::nullopt;
        }
    }
    return std::vector<WorkspaceTreeNode>{};
}

std::string node_name(std::string_view path) {
    const std::string_view name = file_name_of(path);
    return name.empty() || !text::is_valid_utf8(name) ? std::string("Workspace") : std::string(name);
}

}  // namespace

CoreResult<std::vector<DirectoryListing>> list_directories(const RequestContext& context,
                                                           const workspace::DirectoryListingRequest& request) {
    auto root = canonical_workspace_root(context, request.root);
    if (!root) return fail(std::move(root).error());
    const HiddenEntryFilter filter = resolve_hidden_entries(request.hidden_directory_names, request.hidden_file_patterns);
    std::vector<DirectoryListing> out;
    for (const std::string& text : request.paths) {
        if (auto check = context.check_operation(); !check) return fail(std::move(check).error());
        std::string directory = *root;
        if (!text.empty()) {
            if (is_unsafe_relative_path(text)) continue;
            if (!reachable_directory(context, *root, text, filter)) continue;
            if (is_inside_nested_worktree(context, *root, text)) continue;
            directory = join(*root, text);
            if (is_nested_git_worktree(context, directory)) continue;
        }
        auto read = read_directory_entries(context, directory, *root, filter, NameOrder::Natural);
        if (!read) {
            if (is_skippable(read.error())) continue;
            return fail(std::move(read).error());
        }
        DirectoryListing listing;
        listing.path = relative_path_string(directory, *root);
        for (const WalkEntry& entry : read->entries) {
            WorkspaceTreeNode node{relative_path_string(entry.path, *root), node_name(entry.path), entry.is_directory,
                                   std::nullopt};
            if (entry.is_directory) node.children = probe_children(context, entry.path, *root, filter);
            listing.children.push_back(std::move(node));
        }
        for (const std::string& nested : read->nested_worktrees) {
            listing.nested_worktrees.push_back(relative_path_string(nested, *root));
        }
        out.push_back(std::move(listing));
    }
    return out;
}

CoreResult<WorkspaceSnapshot> workspace_snapshot(const RequestContext& context,
                                                 const workspace::WorkspaceSnapshotRequest& request) {
    auto root = canonical_workspace_root(context, request.root);
    if (!root) return fail(std::move(root).error());
    const auto policy = indexing::policy_for(context, *root);
    search_index::invalidate(context, *root);
    const HiddenEntryFilter filter = search_index::nested_roots(
        context, resolve_hidden_entries(request.hidden_directory_names, request.hidden_file_patterns), *root,
        request.workspace_roots);
    SnapshotLists lists;
    WorkspaceSnapshot snapshot;
    if (request.include_tree) {
        auto tree = build_snapshot_tree(context, *root, *root, filter, lists);
        if (!tree) return fail(std::move(tree).error());
        snapshot.root = std::move(tree).value();
    } else {
        if (auto walked = collect_snapshot_files(context, *root, *root, filter, lists); !walked) {
            return fail(std::move(walked).error());
        }
        snapshot.root = WorkspaceTreeNode{"", node_name(*root), true, std::nullopt};
    }
    if (policy) {
        if (auto current = search_index::check_policy_current(context, *policy); !current)
            return fail(std::move(current).error());
    }
    snapshot.files = std::move(lists.files);
    snapshot.nested_worktrees = std::move(lists.nested_worktrees);
    snapshot.incomplete_directories = std::move(lists.incomplete_directories);
    return snapshot;
}

std::vector<std::string> filter_changes(const workspace::WorkspaceChangeFilterRequest& request) {
    std::vector<std::string> out;
    for (const std::string& path : request.paths) {
        if (is_path_relevant(path, request.hidden_file_patterns)) out.push_back(path);
    }
    return out;
}

json::Value encode_tree_node(const WorkspaceTreeNode& node) {
    json::Object out;
    out.append_new("path", json::Value(node.path));
    out.append_new("name", json::Value(node.name));
    out.append_new("isDirectory", json::Value(node.is_directory));
    if (node.children) {
        json::Array children;
        children.reserve(node.children->size());
        for (const WorkspaceTreeNode& child : *node.children) children.push_back(encode_tree_node(child));
        out.append_new("children", json::Value(std::move(children)));
    }
    return json::Value(std::move(out));
}

json::Value encode_directory_listing(const std::vector<DirectoryListing>& listings) {
    json::Array directories;
    for (const DirectoryListing& listing : listings) {
        json::Object item;
        item.append_new("path", json::Value(listing.path));
        json::Array children;
        for (const WorkspaceTreeNode& child : listing.children) children.push_back(encode_tree_node(child));
        item.append_new("children", json::Value(std::move(children)));
        item.append_new("nestedWorktrees", string_array(listing.nested_worktrees));
        directories.push_back(json::Value(std::move(item)));
    }
    json::Object out;
    out.append_new("directories", json::Value(std::move(directories)));
    return json::Value(std::move(out));
}

json::Value encode_snapshot(const WorkspaceSnapshot& snapshot) {
    json::Object out;
    if (!snapshot.incomplete_directories.empty()) {
        out.append_new("incompleteDirectories", string_array(snapshot.incomplete_directories));
    }
    out.append_new("root", encode_tree_node(snapshot.root));
    out.append_new("files", string_array(snapshot.files));
    out.append_new("nestedWorktrees", string_array(snapshot.nested_worktrees));
    return json::Value(std::move(out));
}

}  // namespace ombly::files
