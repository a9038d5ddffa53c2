// Reading directories with the hidden-entry rules, and the three recursive walks built on it:
// the search index walk and the two snapshot walks. Links are never followed, names that are
// not valid UTF-8 are skipped, and cancellation is polled once per directory.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "protocol/core_error.h"
#include "runtime/request_context.h"
#include "workspace/hidden_entries.h"
#include "workspace/indexing_policy.h"

namespace ombly::files {

struct WalkEntry {
    std::string path;
    bool is_directory = false;
};

struct DirectoryRead {
    std::vector<WalkEntry> entries;
    std::vector<std::string> nested_worktrees;  // absolute paths, sorted
};

enum class NameOrder { Plain, Natural };

struct WorkspaceTreeNode {
    std::string path;
    std::string name;
    bool is_directory = false;
    std::optional<std::vector<WorkspaceTreeNode>> children;
};

struct SnapshotLists {
    std::vector<std::string> files;
    std::vector<std::string> nested_worktrees;
    std::vector<std::string> incomplete_directories;
};

// Kept entry of a directory, or none (links, hidden entries, nested worktrees, bad names).
std::optional<WalkEntry> classify_walk_entry(const RequestContext& context, const std::string& path, bool is_directory,
                                             bool is_symlink, const std::string& root, const HiddenEntryFilter& filter,
                                             std::vector<std::string>& nested_worktrees);
CoreResult<DirectoryRead> read_directory_entries(const RequestContext& context, const std::string& directory,
                                                 const std::string& root, const HiddenEntryFilter& filter,
                                                 NameOrder order);
CoreStatus walk_search_files(const RequestContext& context, const std::string& root, const std::string& directory,
                             const HiddenEntryFilter& filter, std::vector<std::string>& files,
                             indexing::IndexingWorkspace* policy);
CoreStatus collect_snapshot_files(const RequestContext& context, const std::string& directory, const std::string& root,
                                  const HiddenEntryFilter& filter, SnapshotLists& lists);
CoreResult<WorkspaceTreeNode> build_snapshot_tree(const RequestContext& context, const std::string& path,
                                                  const std::string& root, const HiddenEntryFilter& filter,
                                                  SnapshotLists& lists);

// Whether a directory failure lets the walk go on (not found, permission denied).
bool is_skippable(const CoreError& error);
void report_directory_skipped(const RequestContext& context, std::string_view event, std::string_view path,
                              CoreErrorCode code);

}  // namespace ombly::files
