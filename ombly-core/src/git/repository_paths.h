// Repository paths as Git runs need them: a validated workspace directory and single
// configuration values read through the runner.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "protocol/core_error.h"

namespace ombly::git {

// The canonical path of an existing directory, or "Workspace does not exist"
// (workspace_not_found).
CoreResult<std::string> validate_workspace(std::string_view path);

// `git config --get <key>` in the repository: none when unset or empty; the trimmed value must
// not begin with "-" nor hold NUL, CR, LF or white space ("Invalid Git push destination");
// another exit code than 0 or 1 is "Could not read Git configuration".
CoreResult<std::optional<std::string>> read_config_value(const std::string& repository, const std::string& key);

}  // namespace ombly::git
