// Untracked directories in a status: the summary that lists a wholly untracked directory file
// by file or, past 100 files, as one entry with its file count; and the filter that drops
// untracked entries lying in nested repositories the caller shows on their own.
#pragma once

#include <string>
#include <vector>

#include "git/reads/status_entry.h"
#include "protocol/core_error.h"
#include "runtime/request_context.h"

namespace ombly::git::repository {

inline constexpr std::size_t kUntrackedListLimit = 100;

CoreResult<std::vector<git::reads::GitStatusEntry>> summarize_untracked_directories(const RequestContext& context,
                                                                        const std::string& repository_root,
                                                                        std::vector<git::reads::GitStatusEntry> entries);

CoreResult<std::vector<git::reads::GitStatusEntry>> exclude_nested_repository_entries(std::vector<git::reads::GitStatusEntry> entries,
                                                                          const std::string& repository_root,
                                                                          const std::vector<std::string>& repository_roots);

}  // namespace ombly::git::repository
