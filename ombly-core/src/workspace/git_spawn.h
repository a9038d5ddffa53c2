// The run of `git` for the indexing decisions: explicit arguments (no shell), fsmonitor hooks
// switched off (the workspace may be untrusted), bounded output, and the whole process group
// ended when the operation is cancelled.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "protocol/cancellation.h"
#include "protocol/core_error.h"

namespace ombly::indexing {

struct GitRun {
    int exit_code = -1;
    std::string output;  // standard output, at most the capture limit
};

inline constexpr std::size_t kGitCaptureLimit = 16u << 20;

// Runs `git -c core.fsmonitor=false <arguments>` in `directory`. Fails with
// `process_start_failed` when git cannot be started, and with the cancellation error when the
// operation is cancelled while git runs.
CoreResult<GitRun> run_git(const cancellation::OperationContext& operation, const std::string& directory,
                           const std::vector<std::string>& arguments, std::string_view input = {});

}  // namespace ombly::indexing
