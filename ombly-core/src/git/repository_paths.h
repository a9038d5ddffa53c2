// Single configuration values of a repository, read through the runner. (Workspace folders are
// validated by git/repository/workspace_paths.h.)
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "protocol/core_error.h"
#include "runtime/request_context.h"

namespace ombly::git {

// `git config --get <key>` in the repository: none when unset or empty; the trimmed value must
// not begin with "-" nor hold NUL, CR, LF or white space ("Invalid Git push destination");
// another exit code than 0 or 1 is "Could not read Git configuration".
CoreResult<std::optional<std::string>> read_config_value(const RequestContext& context, const std::string& repository,
                                                         const std::string& key);

}  // namespace ombly::git
