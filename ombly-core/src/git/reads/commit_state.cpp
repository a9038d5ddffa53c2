#include "git/reads/commit_state.h"

namespace ombly {

json::Value encode_commit_state(GitCommitState state) { return codec::encode(state); }

}  // namespace ombly
