// The plain run of one short, read-only Git query to its end: both outputs drained together
// and captured whole, no input, optional locks off.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/core_error.h"
#include "runtime/request_context.h"

namespace ombly::git::repository {

struct GitProcessOutput {
    std::string stdout_bytes;
    std::string stderr_bytes;
    std::uint32_t exit_code = 0;

    bool success() const { return exit_code == 0; }
};

// "Could not start Git" when the process cannot be started; a non-zero exit is no error here.
CoreResult<GitProcessOutput> start_git_process(const RequestContext& context, const std::string& directory,
                                               std::vector<std::string> arguments);

}  // namespace ombly::git::repository
