// The UI's view of a workspace's files: one-level directory listings for the file tree, the
// whole-workspace snapshot, and the filter that thins out file-watcher change batches.
#pragma once

#include <string>
#include <vector>

#include "json/value.h"
#include "protocol/core_error.h"
#include "runtime/request_context.h"
#include "workspace/requests.h"
#include "workspace/walk.h"

namespace ombly::files {

struct DirectoryListing {
    std::string path;
    std::vector<WorkspaceTreeNode> children;
    std::vector<std::string> nested_worktrees;
};

struct WorkspaceSnapshot {
    std::vector<std::string> incomplete_directories;
    WorkspaceTreeNode root;
    std::vector<std::string> files;
    std::vector<std::string> nested_worktrees;
};

CoreResult<std::vector<DirectoryListing>> list_directories(const RequestContext& context,
                                                           const workspace::DirectoryListingRequest& request);
CoreResult<WorkspaceSnapshot> workspace_snapshot(const RequestContext& context,
                                                 const workspace::WorkspaceSnapshotRequest& request);
std::vector<std::string> filter_changes(const workspace::WorkspaceChangeFilterRequest& request);

json::Value encode_tree_node(const WorkspaceTreeNode& node);
json::Value encode_directory_listing(const std::vector<DirectoryListing>& listings);
json::Value encode_snapshot(const WorkspaceSnapshot& snapshot);

}  // namespace ombly::files
