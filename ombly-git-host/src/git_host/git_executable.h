// Which Git program a local run starts: the configured path, or else "git" found on PATH.
#pragma once

#include <optional>
#include <string>

namespace ombly::git_host {

// The configured path when it names an existing executable file; without configuration the
// first executable file named "git" in a PATH directory (an empty entry is the current
// directory). None when no candidate qualifies; it never fails.
std::optional<std::string> find_git_executable(const std::optional<std::string>& configured);

}  // namespace ombly::git_host
