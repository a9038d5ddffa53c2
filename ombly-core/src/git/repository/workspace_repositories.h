// The Git repositories of a workspace folder: the one around it, then those found by a
// breadth-first walk that recognises ".git" markers and skips hidden, build and tool folders.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/command_call.h"

namespace ombly::git {

inline constexpr std::array<std::string_view, 19> kDiscoverySkippedDirectories = {
    ".git",   ".svn",  ".worktree",   ".worktrees", ".build",   ".swiftpm", "node_modules",        ".venv",      "venv", "__pycache__",
    "target", "build", "DerivedData", ".gradle",    ".next",    "dist",     "coverage", "design-qa-artifacts", ".artifacts"};

CoreResult<json::Value> serve_workspace_repositories(CommandCall& call);

}  // namespace ombly::git
