// The parse of Git's "status --porcelain=v2 -z" output into status entries, shared by every
// status-shaped query of the core.
#pragma once

#include <string_view>
#include <vector>

#include "git/reads/status_entry.h"

namespace ombly::git::repository {

// Entries sorted by path (bytewise, stable); unusable records are skipped. "AD" entries are
// kept only with `include_index_only_changes`.
std::vector<git::reads::GitStatusEntry> parse_status_porcelain_v2(std::string_view output, bool include_index_only_changes);

}  // namespace ombly::git::repository
