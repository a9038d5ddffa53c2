// The workspace and repository paths of Git commands: the refusal of paths that only work with
// Windows verbatim semantics, canonicalisation, the mapping of path failures to core errors,
// workspace validation, the repository's top level, and component-wise path comparison.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/process/io_error.h"
#include "protocol/core_error.h"
#include "runtime/command_call.h"

namespace ombly::git::repository {

inline constexpr std::string_view kVerbatimRefusal =
    "Git does not support Windows paths requiring verbatim semantics (trailing dots/spaces, reserved names or "
    "device namespaces)";

// None when Git may be given the path; else an invalid-input error with the verbatim refusal.
std::optional<platform::IoError> reject_verbatim_path(std::string_view path);

platform::IoResult<std::string> canonicalize_workspace_path(std::string_view path);
// The canonical path; only an invalid-input failure is returned, any other failure gives the
// path as given.
platform::IoResult<std::string> canonicalize_repository_path(std::string_view path);

// Invalid input keeps its text (`invalid_request`); anything else is "Workspace does not exist".
CoreError workspace_path_error(const platform::IoError& error);

// The canonical path of an existing workspace directory.
CoreResult<std::string> validate_workspace(const RequestContext& context, std::string_view root);

// The canonical, existing workspace folder of the status-type commands (which canonicalise
// and check the folder themselves instead of validating it).
CoreResult<std::string> existing_workspace_folder(const RequestContext& context, const std::string& root);

// The canonical top level of the repository around a validated workspace; none outside one.
CoreResult<std::optional<std::string>> repository_toplevel(const RequestContext& context, const std::string& workspace);

// The path with "/" separators, full-Unicode lower-cased.
std::string path_sort_key(std::string_view path);

// Component-wise equality: "/" and "\" separate, a drive letter ignores case.
bool same_path(std::string_view a, std::string_view b);
// `path` lies inside `folder` (or is it).
bool path_inside(std::string_view path, std::string_view folder);
std::string with_forward_slashes(std::string_view path);

// The error of commands whose file access cannot reach a remote host in this build.
std::optional<CoreError> remote_workspace_unavailable(const RequestContext& context);

// The handler of "git.repositoryRoot".
CoreResult<json::Value> serve_repository_root(CommandCall& call);

}  // namespace ombly::git::repository
