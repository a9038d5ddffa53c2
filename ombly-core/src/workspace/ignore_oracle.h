// Which paths Git ignores, and whether a directory holds tracked files: the two questions the
// indexing decisions ask of Git. Behind an interface so that the runner can be swapped (the
// shared Git runner of the core, or a stand-in).
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "protocol/core_error.h"
#include "runtime/request_context.h"

namespace ombly::indexing {

class IgnoreOracle {
public:
    virtual ~IgnoreOracle() = default;
    // The ignored paths among `paths` (relative to `directory`); none when Git cannot tell
    // (not a repository, Git missing). Fails only with the error of the request's operation check.
    virtual CoreResult<std::optional<std::set<std::string>>> check_ignore_paths(
        const RequestContext& context, const std::string& directory, const std::vector<std::string>& paths) = 0;
    // Whether `name` inside `directory` holds tracked files: true/false, or none when the run
    // failed or Git exited with an error.
    struct TrackedAnswer {
        bool ran = false;        // Git could be run
        bool succeeded = false;  // exit code 0
        bool has_tracked = false;
    };
    virtual CoreResult<TrackedAnswer> tracked_files(const RequestContext& context, const std::string& directory,
                                                    const std::string& name) = 0;
};

// The oracle in use (by default one that runs `git`).
IgnoreOracle& ignore_oracle();

}  // namespace ombly::indexing
