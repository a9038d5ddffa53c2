// Whether a repository's HEAD names no commit yet: its current branch was never committed to.
#pragma once

#include <string>

#include "protocol/core_error.h"
#include "runtime/request_context.h"

namespace ombly::git::repository {

// "Could not inspect HEAD" when the HEAD state cannot be read.
CoreResult<bool> is_head_unborn(const RequestContext& context, const std::string& repository);

}  // namespace ombly::git::repository
