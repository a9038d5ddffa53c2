// The single builder of `git fetch` command lines and the single judge of the remote names a
// fetch may name. Pure: it reads nothing and runs nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "git/fetch_options.h"
#include "protocol/core_error.h"

namespace ombly::git {

// True when `name` may be handed to Git as the remote of a fetch: well-formed UTF-8, no
// reference-name hazards ("..", "@{", a ".lock" part, ...), no control characters, no
// white space and none of : \ ~ ^ ? * [.
bool is_valid_fetch_remote_name(std::string_view name);

// The arguments of a fetch run (without the program name), or "Fetch requires a remote
// name" / "Tag pruning requires pruning stale references".
CoreResult<std::vector<std::string>> fetch_arguments(const GitFetchOptions& options);

}  // namespace ombly::git
