// One question each about a repository, asked of Git and answered as a typed value: the
// current branch, the Git directory, the empty tree, the object format, a configuration value,
// the ignored paths, and optional facts that never fail.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "protocol/core_error.h"
#include "runtime/request_context.h"

namespace ombly::git::repository {

// Trimmed output of a run that exits with 0 and prints something; none otherwise (a failure
// to run Git included).
std::optional<std::string> optional_trimmed_output(const RequestContext& context, const std::string& repository,
                                                   std::vector<std::string> arguments);

// None for a detached HEAD.
CoreResult<std::optional<std::string>> current_branch(const RequestContext& context, const std::string& repository);
// The branch for write commands: a detached HEAD is "Git operation requires a checked out branch".
CoreResult<std::string> require_current_branch(const RequestContext& context, const std::string& repository);
CoreResult<std::optional<std::string>> absolute_git_dir(const RequestContext& context, const std::string& repository);
CoreResult<std::string> empty_tree_id(const RequestContext& context, const std::string& repository);
// The null object id of the repository's format: 40 or 64 zeros.
CoreResult<std::string> object_format(const RequestContext& context, const std::string& repository);
// A remote name or address from the configuration; none when unset. A value that could act as
// an option or holds white space is "Invalid Git push destination".
CoreResult<std::optional<std::string>> read_config_value(const RequestContext& context, const std::string& repository,
                                                         const std::string& key);
// The ignored paths among `paths`; none when Git could not tell.
CoreResult<std::optional<std::set<std::string>>> check_ignore_paths(const RequestContext& context,
                                                                    const std::string& repository,
                                                                    const std::vector<std::string>& paths);

// The full id of the commit a revision names; "The selected Git commit does not exist".
CoreResult<std::string> resolve_commit(const RequestContext& context, const std::string& repository,
                                       const std::string& revision);

}  // namespace ombly::git::repository
