// The Git repositories of a workspace folder: the one around it, then those found by a
// breadth-first walk that recognises ".git" markers and skips hidden, build and tool folders.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process/io_error.h"
#include "runtime/command_call.h"
#include "workspace/io_error.h"

namespace ombly::git::repository {

inline constexpr std::array<std::string_view, 19> kDiscoverySkippedDirectories = {
    ".git",   ".svn",  ".worktree",   ".worktrees", ".build",   ".swiftpm", "node_modules",        ".venv",      "venv", "__pycache__",
    "target", "build", "DerivedData", ".gradle",    ".next",    "dist",     "coverage", "design-qa-artifacts", ".artifacts"};

CoreResult<json::Value> serve_workspace_repositories(CommandCall& call);

// An I/O failure met by the walk: invalid input is the request's fault (its own text, as for a
// workspace path); anything else is "Could not complete workspace repository discovery" with
// the failure's text as details.
CoreError repository_discovery_error(const platform::IoError& error);

}  // namespace ombly::git::repository
