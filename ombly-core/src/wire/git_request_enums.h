// Tokens of the Git requests. The fetch modes (`git::SubmoduleFetchMode`, `git::TagFetchMode`) live
// with the fetch options in git/execution_options_codec.h.
#pragma once

#include <cstdint>

#include "codec/enum_tokens.h"

namespace ombly {

enum class PatchSource : std::uint8_t { WorkingTree, Staged, Unstaged, Commits };
enum class PatchTarget : std::uint8_t { Worktree, IndexAndWorktree };
enum class IdentityKey : std::uint8_t { Name, Email };
enum class HistoryOrder : std::uint8_t { Topo, Date };
enum class PushTargetKind : std::uint8_t { Publish, Tracking, Divergent };

}  // namespace ombly

OMBLY_ENUM_TOKENS(ombly::PatchSource, "workingTree", "staged", "unstaged", "commits");
OMBLY_ENUM_TOKENS(ombly::PatchTarget, "worktree", "indexAndWorktree");
OMBLY_ENUM_TOKENS(ombly::IdentityKey, "name", "email");
OMBLY_ENUM_TOKENS(ombly::HistoryOrder, "topo", "date");
OMBLY_ENUM_TOKENS(ombly::PushTargetKind, "publish", "tracking", "divergent");
