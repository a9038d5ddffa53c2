// Workspace roots and the paths inside them: canonical roots, the one text form of a relative
// path, request path validation, containment of paths that may not exist yet, and linked Git
// worktrees nested inside a workspace.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/core_error.h"
#include "runtime/request_context.h"

namespace ombly::files {

// The root's canonical path; "Workspace does not exist" or "Workspace root must be a
// directory" otherwise.
CoreResult<std::string> canonical_workspace_root(const RequestContext& context, std::string_view root);

// The path relative to the root with "/" only, no leading or trailing "/"; "" for the root.
// A path outside the root comes back as its own text.
std::string relative_path_string(std::string_view path, std::string_view root);

// "Path must be relative to the workspace" for absolute or unsafe paths; otherwise the path
// with "/" separators and without leading or trailing "/".
CoreResult<std::string> normalize_request_path(std::string_view path);

// The canonical form of `path` (relative to the root, or absolute) when it lies inside the
// root; missing trailing components are allowed.
std::optional<std::string> resolve_in_workspace(const RequestContext& context, std::string_view root,
                                                std::string_view path);
std::optional<std::string> canonicalize_allowing_missing(const RequestContext& context, std::string_view path);

bool is_nested_git_worktree(const RequestContext& context, const std::string& directory);
bool is_inside_nested_worktree(const RequestContext& context, std::string_view root, std::string_view relative);

// Component-wise path tests; "/" and "\" both separate components.
bool path_starts_with(std::string_view path, std::string_view prefix);
bool same_path(std::string_view a, std::string_view b);
// Path order, component by component.
bool path_less(std::string_view a, std::string_view b);

// `root` joined with a relative path (backslashes read as separators).
std::string join(std::string_view root, std::string_view relative);
std::string parent_of(std::string_view path);
std::string_view file_name_of(std::string_view path);

}  // namespace ombly::files
