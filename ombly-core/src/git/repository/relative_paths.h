// Repository-relative paths from requests: the rule that keeps them inside the repository and
// unambiguous, the check of a whole list, batches that keep command lines short, and the
// NUL-terminated form in which path lists reach Git on standard input.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "protocol/core_error.h"

namespace ombly::git::repository {

inline constexpr std::size_t kPathspecBatchBytes = 16384;

// Non-empty, not rooted, no ".." piece and no ":" (either separator counts).
bool is_safe_relative_path(std::string_view path);

// A copy of a non-empty list of safe paths; else "Git operation contains an invalid path".
CoreResult<std::vector<std::string>> require_safe_paths(std::span<const std::string> paths);

// Contiguous runs whose path bytes sum to at most 16384 (a longer single path forms its own).
std::vector<std::span<const std::string>> batch_pathspecs(std::span<const std::string> paths);

// Each path's bytes followed by one NUL.
std::string encode_pathspec_input(std::span<const std::string> paths);

}  // namespace ombly::git::repository
