#include "git/reads/commit_state.h"

namespace ombly::git::reads {

json::Value encode_commit_state(GitCommitState state) { return codec::encode(state); }

}  // namespace ombly::git::reads
